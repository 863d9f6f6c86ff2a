/*
 * Holds channels and scheduled notifications in memory and passes them to the event's subscribers
 * when DeliverNow is called. A channel has to be registered before anything is sent on it. Fire
 * times are stored but play no part in delivery.
 */
#include "platform/notifications/local_notifications.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace platform {

LocalNotifications& LocalNotifications::Instance() {
    return engine::Application::Service<LocalNotifications>();
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto same =
        std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

int LocalNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
    const bool known =
        std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
    if (!known) {
        engine::Log::Warning("LocalNotifications: no channel " + channelId + ", the notification is dropped");
        return 0;
    }
    // Ids start at 1 and keep counting after a cancel, which leaves 0 free to mean dropped.
    scheduled_.push_back({nextId_, channelId, notification});
    return nextId_++;
}

void LocalNotifications::CancelAllScheduledNotifications() {
    scheduled_.clear();
}

void LocalNotifications::DeliverNow() {
    // Handlers may schedule or cancel: walk a copy.
    const std::vector<ScheduledNotification> shown = scheduled_;
    // Done before the handlers run, so a one-time notification they schedule survives. An interval
    // of 0 is still present and counts as repeating.
    std::erase_if(scheduled_, [](const auto& s) { return !s.notification.repeatInterval; });
    for (const auto& s : shown) OnNotificationReceived.Invoke(s);
}

}  // namespace platform
