#pragma once

#include "engine/core/date_time.h"

// Weekday arithmetic on calendar dates; the time of day is kept.
class DateTimeExtensions {
public:
    // Monday 0, Tuesday 1, ..., Sunday 6.
    static int DayOfWeekIndex(engine::DayOfWeek day) { return engine::MondayFirstIndex(day); }
    // The next such weekday, today counting: from + 0 to 6 days.
    static engine::DateTime Next(const engine::DateTime& from, engine::DayOfWeek day);
    // The next such weekday after today: from + 1 to 7 days.
    static engine::DateTime Next2(const engine::DateTime& from, engine::DayOfWeek day);
    // Midnight at the start of the same date.
    static engine::DateTime TruncateToDayStart(const engine::DateTime& date) { return date.Date(); }
};
