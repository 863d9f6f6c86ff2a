#include "game/core/utility/date_time_extensions.h"

namespace {

engine::DateTime AddDays(const engine::DateTime& from, int days) {
    return engine::DateTime::FromUnixSeconds(from.ToUnixSeconds() + static_cast<int64_t>(days) * 86400);
}

int DaysUntil(const engine::DateTime& from, engine::DayOfWeek day) {
    // The weekday from the date itself: a date written by hand may carry a stale one.
    engine::DayOfWeek today = engine::DateTime::FromUnixSeconds(from.ToUnixSeconds()).dayOfWeek;
    return (static_cast<int>(day) - static_cast<int>(today) + 7) % 7;
}

}  // namespace

engine::DateTime DateTimeExtensions::Next(const engine::DateTime& from, engine::DayOfWeek day) {
    return AddDays(from, DaysUntil(from, day));
}

engine::DateTime DateTimeExtensions::Next2(const engine::DateTime& from, engine::DayOfWeek day) {
    int days = DaysUntil(from, day);
    return AddDays(from, days == 0 ? 7 : days);
}
