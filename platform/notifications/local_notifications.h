#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/event.h"

namespace platform {

enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

// An Android notification channel.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

// One notification to show at a local date and time.
struct Notification {
    std::string title;
    std::string text;
    engine::DateTime fireTime;  // local
    std::string smallIcon;
    std::string largeIcon;
    bool shouldAutoCancel = false;
    // Seconds between repeats; none for a one-time notification.
    std::optional<int64_t> repeatInterval;

    bool operator==(const Notification&) const = default;
};

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
};

// The local-notifications package stand-in: channels, scheduled notifications kept in memory,
// and the received event, which tests raise with DeliverNow. Nothing fires on its own. One per
// application: reach it with Instance().
class LocalNotifications {
public:
    static LocalNotifications& Instance();

    // Replaces a channel of the same id.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& GetNotificationChannels() const { return channels_; }

    // The notification's id. One sent on a channel that is not registered is dropped (id 0),
    // with a warning, as Android drops it.
    int SendNotification(const Notification& notification, const std::string& channelId);
    void CancelAllScheduledNotifications();
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }

    // Raised for each notification the device shows while the game runs.
    engine::Event<const ScheduledNotification&> OnNotificationReceived;
    // Shows every scheduled notification now, in the order sent; repeating ones stay scheduled.
    void DeliverNow();

private:
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
};

}  // namespace platform
