/*
 * Queues three weekly repeating local notifications, for Friday, Saturday and Sunday, each
 * starting at a time worked out from the local clock. RequestAuthorization has to register the
 * channel first, because Schedule looks for it before queuing anything. What is queued is mirrored
 * in _notifications, with one subscription per entry in receivedHandlers_. Cancelling empties the
 * platform's queue and both of these together.
 */
#include "game/services/notifications/android_notification_strategy.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/core/utility/date_time_extensions.h"

namespace Orvik {

namespace {

// Symbol, line, symbol, line break, second symbol, second line, second symbol.
std::string Message(const char* symbol, const char* line, const char* symbol2, const char* line2) {
    return std::string(symbol) + line + symbol + "\n" + symbol2 + line2 + symbol2;
}

// In seconds: 604800.
constexpr int64_t kWeek = 7 * 24 * 3600;

// Keeps only the calendar day of the date and fixes the minute, so hour 9 means 9:30.
engine::DateTime AtHalfPast(const engine::DateTime& date, int hour) {
    return engine::DateTime::FromUnixSeconds(
        engine::DateTime::ToUnixSeconds(date.year, date.month, date.day, hour, 30));
}

}  // namespace

AndroidNotificationStrategy::AndroidNotificationStrategy()
    : weekendOfferMessageDay1(
          Message("\U0001F48E", "A FREE GIFT Awaits", "\U0001F4B0", "Hero's weekend is ON")),
      weekendOfferMessageDay2(
          Message("\U0001F48E", "Limited Time Deals", "\U0001F9B8", "Get them now & become a HERO")),
      weekendOfferMessageDay3(Message("\u23F0", "LAST CHANCE", "\U0001F4AA", "Wrack Your Enemies")) {}

// An existing channel with this id is left as it is, so settings edited below do not reach a
// device where it is already registered.
engine::Routine AndroidNotificationStrategy::RequestAuthorization() {
    if (CheckIfHasChannel()) {
        engine::Log::Info("~~~ already has channel!");
        co_return;
    }
    engine::Log::Info("~~~ will create notification channel");
    platform::NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = "ZU Notifications";
    channel.description = "ZU Notifications";
    channel.importance = platform::NotificationImportance::High;
    channel.enableLights = true;
    channel.enableVibration = true;
    channel.lockScreenVisibility = platform::LockScreenVisibility::Public;
    platform::LocalNotifications::Instance().RegisterNotificationChannel(channel);
    co_return;
}

engine::Routine AndroidNotificationStrategy::Schedule() {
    if (alreadyScheduling) {
        engine::Log::Info("~~~ cancel scheduling - no longer need scheduling");
        co_return;
    }
    alreadyScheduling = true;
    if (!CheckIfHasChannel()) {
        engine::Log::Info("~~~ CANNOT SCHEDULE WEEKLY OFFER - has no channel");
        co_return;
    }
    engine::Log::Info("~~~ will schedule weekly offer");
    // The entries repeat, so without clearing first each run would add three more on top of the
    // earlier ones.
    CancelAllScheduledNotifications();

    struct Row {
        engine::DayOfWeek day;
        int hour;
        const std::string* message;
        const char* line;
    };
    // The table lives in the coroutine's frame and survives the waits below, but its message
    // pointers refer to members, so this object must outlive the routine.
    const Row rows[] = {
        {engine::DayOfWeek::Friday, 9, &weekendOfferMessageDay1, "~~~ WEEKLY 1 SCHEDULED FOR A {0}"},
        {engine::DayOfWeek::Saturday, 15, &weekendOfferMessageDay2, "~~~ WEEKLY 2 SCHEDULED FOR A {0}"},
        {engine::DayOfWeek::Sunday, 18, &weekendOfferMessageDay3, "~~~ WEEKLY 3 SCHEDULED FOR A {0}"},
    };
    for (const Row& row : rows) {
        // The clock is read again for each row because a frame passes between rows.
        const engine::DateTime fireTime = FireTime(engine::Clock::Current().LocalNow(), row.day, row.hour);
        engine::Log::Warning(engine::Format(row.line, FormatDateTime(fireTime)));
        ScheduleNotification(fireTime, *row.message, 0);
        // One notification is sent per frame. alreadyScheduling stays true during these waits, so
        // a second Schedule started meanwhile ends at its first check instead of cancelling half
        // the set.
        co_await engine::EndOfFrame();
    }
    alreadyScheduling = false;
}

void AndroidNotificationStrategy::CancelAllScheduledNotifications() {
    platform::LocalNotifications::Instance().CancelAllScheduledNotifications();
    _notifications.clear();
    receivedHandlers_.clear();
}

// The id is ignored, so entries cannot be addressed singly; cancelling removes them all.
void AndroidNotificationStrategy::ScheduleNotification(const engine::DateTime& fireTime,
                                                       const std::string& message, int /*id*/) {
    engine::Log::Info(engine::Format("~~~ will Schedule notification for {0}", FormatDateTime(fireTime)));
    platform::Notification record;
    record.text = message;
    record.fireTime = fireTime;
    record.smallIcon = "icon_game_small";
    record.largeIcon = "icon_game_large";
    record.shouldAutoCancel = true;
    // fireTime sets the first showing only; the repeat covers later weeks without another
    // Schedule.
    record.repeatInterval = kWeek;
    platform::LocalNotifications& package = platform::LocalNotifications::Instance();
    package.SendNotification(record, ChannelId);
    _notifications.push_back(record);
    receivedHandlers_.push_back(package.OnNotificationReceived.Subscribe([this, record](const auto&) {
        auto same = std::find(_notifications.begin(), _notifications.end(), record);
        if (same != _notifications.end()) _notifications.erase(same);
    }));
}

// Reads this object's own list, not the platform's queue, so notifications queued by an earlier
// run of the game are not shown.
void AndroidNotificationStrategy::ListNotifications() {
    engine::Log::Info(engine::Format("~~~ here is your notifications: {0}", _notifications.size()));
    for (const auto& n : _notifications)
        engine::Log::Info(engine::Format("   ~~~: {0}; {1}:{2}:{3}; {4}:{5};", n.title, n.fireTime.day,
                                         n.fireTime.month, n.fireTime.year, n.fireTime.hour,
                                         n.fireTime.minute));
}

bool AndroidNotificationStrategy::CheckIfHasChannel() const {
    for (const auto& channel : platform::LocalNotifications::Instance().GetNotificationChannels())
        if (channel.id == ChannelId) return true;
    return false;
}

// Next supplies the first candidate day and Next2 the fallback when that moment has passed. On a
// Friday at 10:00, if Next yields the same day, the 9:30 slot is over and Next2 decides; at 9:00
// the slot still stands. The comparison is strict, so a candidate equal to now is kept.
engine::DateTime AndroidNotificationStrategy::FireTime(const engine::DateTime& now, engine::DayOfWeek day,
                                                       int hour) {
    const engine::DateTime candidate = AtHalfPast(DateTimeExtensions::Next(now, day), hour);
    if (now.ToUnixSeconds() > candidate.ToUnixSeconds())
        return AtHalfPast(DateTimeExtensions::Next2(now, day), hour);
    return candidate;
}

// Month comes before day, each padded to two digits: 9:30 on the seventh of March starts with
// 03/07 and ends with 09:30:00. A four-digit year makes 19 characters, well within the buffer, and
// snprintf would cut anything longer.
std::string AndroidNotificationStrategy::FormatDateTime(const engine::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", time.month, time.day, time.year,
                  time.hour, time.minute, time.second);
    return text;
}

}  // namespace Orvik
