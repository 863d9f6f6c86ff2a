#pragma once

#include <string>

#include "engine/core/date_time.h"
#include "engine/core/routine.h"

namespace Orvik {

// How the notification manager reaches the platform's local notifications.
class INotificationStrategy {
public:
    virtual ~INotificationStrategy() = default;

    virtual bool HasScheduledNotifications() const = 0;
    // Makes sure the game's channel exists.
    virtual engine::Routine RequestAuthorization() = 0;
    // Schedules the weekly notifications afresh.
    virtual engine::Routine Schedule() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // `fireTime` is local.
    virtual void ScheduleNotification(const engine::DateTime& fireTime, const std::string& message,
                                      int id) = 0;
    virtual void ListNotifications() = 0;
};

}  // namespace Orvik
