/*
 * Converts between Unix seconds and calendar fields by whole-day arithmetic, and numbers weeks
 * from the weekday and day of year those fields carry. Both week methods measure from the same
 * start of week 1 and differ only in late December. They trust dayOfWeek and dayOfYear as stored,
 * so a DateTime filled in by hand must go through seconds first.
 */
#include "engine/core/date_time.h"

#include <chrono>

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where / truncates toward zero, so second -1 lands on day -1 at 23:59:59 instead of
// day 0 with a negative time.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Mondays-first index (0..6) of 1 January of the date's year.
int JanuaryFirstIndex(const DateTime& d) {
    int dow = (static_cast<int>(d.dayOfWeek) - (d.dayOfYear - 1)) % 7;
    if (dow < 0) dow += 7;
    return MondayFirstIndex(static_cast<DayOfWeek>(dow));
}

// Day of the year (0-based) on which week 1 begins; negative when it begins in December.
int WeekOneStart(const DateTime& d) {
    int jan1 = JanuaryFirstIndex(d);
    // 1 January on a Thursday (3) gives -3, a start on 29 December; on a Friday (4) it gives 3, a
    // start on 4 January.
    return jan1 <= 3 ? -jan1 : 7 - jan1;
}

// A week belongs to the year holding its Thursday, so week 53 needs a 53rd Thursday: 1 January, or
// 2 January in a leap year.
int WeeksInIsoYear(int year) {
    DateTime jan1 = DateTime::FromUnixSeconds(DateTime::ToUnixSeconds(year, 1, 1));
    return jan1.dayOfWeek == DayOfWeek::Thursday ||
                   (IsLeapYear(year) && jan1.dayOfWeek == DayOfWeek::Wednesday)
               ? 53
               : 52;
}

DateTime LastDayOfPreviousYear(const DateTime& d) {
    return DateTime::FromUnixSeconds(DateTime::ToUnixSeconds(d.year - 1, 12, 31));
}

}  // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    using namespace std::chrono;
    int64_t days = FloorDiv(seconds, kSecondsPerDay);
    int64_t rest = seconds - days * kSecondsPerDay;
    sys_days date{std::chrono::days{days}};
    year_month_day ymd{date};
    DateTime d;
    d.year = static_cast<int>(ymd.year());
    d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    d.dayOfWeek = static_cast<DayOfWeek>(weekday{date}.c_encoding());
    d.dayOfYear = static_cast<int>((date - sys_days{ymd.year() / January / 1}).count()) + 1;
    return d;
}

int64_t DateTime::ToUnixSeconds(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Months outside 1..12 run on into the neighbouring years.
    int64_t monthIndex = static_cast<int64_t>(year) * 12 + (month - 1);
    int64_t y = FloorDiv(monthIndex, 12);
    unsigned m = static_cast<unsigned>(monthIndex - y * 12) + 1;
    sys_days first{std::chrono::year{static_cast<int>(y)} / std::chrono::month{m} / 1};
    int64_t days = first.time_since_epoch().count() + (day - 1);
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::Date() const {
    DateTime d = *this;
    d.hour = d.minute = d.second = 0;
    return d;
}

int DateTime::WeekOfYear() const {
    int sinceWeekOne = (dayOfYear - 1) - WeekOneStart(*this);
    // 31 December never precedes its own year's week 1, so this recurses once at most.
    if (sinceWeekOne < 0) return LastDayOfPreviousYear(*this).WeekOfYear();
    return sinceWeekOne / 7 + 1;
}

IsoWeek DateTime::GetIsoWeek() const {
    int sinceWeekOne = (dayOfYear - 1) - WeekOneStart(*this);
    if (sinceWeekOne < 0) return LastDayOfPreviousYear(*this).GetIsoWeek();
    int week = sinceWeekOne / 7 + 1;
    // 2024-12-30 is day 365 with week 1 starting at 0: 364 / 7 + 1 = 53, past 2024's 52.
    if (week > WeeksInIsoYear(year)) return {year + 1, 1};
    return {year, week};
}

}  // namespace engine
