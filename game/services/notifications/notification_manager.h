#pragma once

#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/routine.h"
#include "game/core/utility/singleton.h"
#include "game/services/notifications/i_notification_strategy.h"

namespace Orvik {

// The weekly notifications of the weekend offer. Only A/B group 1 has the offer, so only there
// do the manager's own first-frame and once-a-second schedules run; the schedules that callers
// ask for are theirs to decide.
class NotificationManager : public Singleton<NotificationManager> {
public:
    // Completed levels from which the notifications are kept scheduled.
    static constexpr int kLevelToSchedule = 10;

    void Setup() override;
    void Start() override;
    // Once a second of scaled time: schedules again when nothing is scheduled.
    void Update() override;

    // Makes sure the channel exists.
    void Init();
    void ScheduleWeekendOfferNotifications();
    void CancelAllScheduledNotifications();
    void ScheduleNotification(const engine::DateTime& fireTime, const std::string& message, int id);
    void ListNotifications();

    engine::Routine RequestAuthorization();

    INotificationStrategy& strategy() { return *_notificationStrategy; }

private:
    static bool HasWeekendOffer();

    std::unique_ptr<INotificationStrategy> _notificationStrategy;
    float _check = 0;
};

}  // namespace Orvik

// Compiled once, in notification_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::NotificationManager>;
