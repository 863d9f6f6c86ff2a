#pragma once

#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/event.h"
#include "game/services/notifications/i_notification_strategy.h"
#include "platform/notifications/local_notifications.h"

namespace Orvik {

// The game's own notification channel and the three weekly notifications of the weekend offer,
// Friday 09:30, Saturday 15:30 and Sunday 18:30 local time, each repeating every seven days.
// What it scheduled is remembered in memory only.
class AndroidNotificationStrategy : public INotificationStrategy {
public:
    static constexpr const char* ChannelId = "zu_notifications";

    AndroidNotificationStrategy();

    bool HasScheduledNotifications() const override { return !_notifications.empty(); }
    engine::Routine RequestAuthorization() override;
    // One notification per frame; a request while one runs is refused, and so is every request
    // once a schedule found no channel.
    engine::Routine Schedule() override;
    void CancelAllScheduledNotifications() override;
    void ScheduleNotification(const engine::DateTime& fireTime, const std::string& message, int id) override;
    void ListNotifications() override;

    // The next `day` at hour:30 counting from `now`: today while that time has not passed yet.
    static engine::DateTime FireTime(const engine::DateTime& now, engine::DayOfWeek day, int hour);
    // "01/08/2021 09:30:00".
    static std::string FormatDateTime(const engine::DateTime& time);

    const std::vector<platform::Notification>& notifications() const { return _notifications; }

    std::string weekendOfferMessageDay1;
    std::string weekendOfferMessageDay2;
    std::string weekendOfferMessageDay3;

private:
    bool CheckIfHasChannel() const;

    std::vector<platform::Notification> _notifications;
    bool alreadyScheduling = false;
    // One per scheduled notification, each taking its own record out when any notification is
    // received; dropped with the records they watch when everything is cancelled.
    std::vector<engine::Subscription> receivedHandlers_;
};

}  // namespace Orvik
