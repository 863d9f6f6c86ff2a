#pragma once

#include <cstdint>

#include "engine/core/enum_names.h"

namespace engine {

// Sunday first, numbered as the game's data and saves number them.
enum class DayOfWeek : int {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6
};
ENGINE_ENUM_NAMES(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday)

// 0 for Monday .. 6 for Sunday: the order of a week that starts on Monday.
constexpr int MondayFirstIndex(DayOfWeek day) {
    return (static_cast<int>(day) + 6) % 7;
}

// An ISO 8601 week: the week-numbering year may differ from the calendar year in the first and
// last days of January and December.
struct IsoWeek {
    int year = 0;
    int week = 0;
    bool operator==(const IsoWeek&) const = default;
};

// A calendar date and time of day in the proleptic Gregorian calendar, in whatever zone the
// seconds it was made from were counted in.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    DayOfWeek dayOfWeek = DayOfWeek::Thursday;
    int dayOfYear = 1;  // 1..366

    // The date of Unix seconds read as UTC; add a zone's offset first for its local date.
    static DateTime FromUnixSeconds(int64_t seconds);
    // Fields read as UTC (dayOfWeek and dayOfYear are ignored; a day or month out of its range
    // runs on into the next: month 13 is January of the next year, day 0 the previous month's last).
    static int64_t ToUnixSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    int64_t ToUnixSeconds() const { return ToUnixSeconds(year, month, day, hour, minute, second); }

    // Midnight at the start of the same day.
    DateTime Date() const;

    // The week of the year within the date's calendar year: weeks start on Monday and week 1 is
    // the first week with at least four days in the year. Days before week 1 belong to the last
    // week of the previous year (52 or 53); the last days of December stay in this year's last
    // week even where ISO counts them as week 1 of the next year (2024-12-30 is week 53 here).
    int WeekOfYear() const;
    // The ISO 8601 week (2024-12-30 is week 1 of 2025).
    IsoWeek GetIsoWeek() const;

    bool operator==(const DateTime&) const = default;
};

bool IsLeapYear(int year);

}  // namespace engine
