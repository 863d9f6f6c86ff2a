/*
 * Passes notification calls on to one platform strategy made in Setup and runs the strategy's
 * coroutines as its own routines. Start makes the first schedule, and Update then polls for an
 * empty one, so a cancelled schedule comes back while its conditions hold.
 */
#include "game/services/notifications/notification_manager.h"

#include "engine/core/time.h"
#include "game/save/inventory.h"
#include "game/services/notifications/android_notification_strategy.h"

namespace Orvik {

void NotificationManager::Setup() {
    _notificationStrategy = std::make_unique<AndroidNotificationStrategy>();
}

void NotificationManager::Start() {
    // A second manager is never set up: it stays idle.
    if (!_notificationStrategy || !HasWeekendOffer()) return;
    // The channel request is started ahead of the schedule, which needs the channel.
    StartRoutine(RequestAuthorization());
    ScheduleWeekendOfferNotifications();
}

void NotificationManager::Update() {
    if (!_notificationStrategy) return;
    _check += engine::Time::deltaTime();
    // The timer restarts from zero and drops the overshoot: with frames of 0.4 s it reaches 1.2 on
    // the third frame, checks, and counts from 0 again.
    if (_check <= 1) return;
    if (HasWeekendOffer() && !_notificationStrategy->HasScheduledNotifications() &&
        Inventory::Instance()->completion.Value().level >= kLevelToSchedule) {
        StartRoutine(RequestAuthorization());
        ScheduleWeekendOfferNotifications();
    }
    _check = 0;
}

void NotificationManager::Init() {
    StartRoutine(RequestAuthorization());
}

void NotificationManager::ScheduleWeekendOfferNotifications() {
    StartRoutine(_notificationStrategy->Schedule());
}

void NotificationManager::CancelAllScheduledNotifications() {
    _notificationStrategy->CancelAllScheduledNotifications();
}

void NotificationManager::ScheduleNotification(const engine::DateTime& fireTime, const std::string& message,
                                               int id) {
    _notificationStrategy->ScheduleNotification(fireTime, message, id);
}

void NotificationManager::ListNotifications() {
    _notificationStrategy->ListNotifications();
}

engine::Routine NotificationManager::RequestAuthorization() {
    co_await _notificationStrategy->RequestAuthorization();
}

bool NotificationManager::HasWeekendOffer() {
    return Inventory::Instance()->ABGroupSprint20.Value() == 1;
}

}  // namespace Orvik

// Matches the header's extern template; without it the linker would find no definition of the
// singleton's members.
template class Singleton<Orvik::NotificationManager>;
