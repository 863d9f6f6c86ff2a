/*
 * Checks the calendar arithmetic of DateTime and the clocks that can stand behind engine::Clock.
 * DateTime turns Unix seconds into a date and back without a clock. The clock tests install a
 * manual or stepped clock through Clock::Set, or change the process time zone under a system
 * clock, and compare what it shows with known times. Current clock and zone are shared by the
 * whole process, so they are put back afterwards.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/manual_clock.h"
#include "engine/core/statics.h"
#include "engine/core/stepped_clock.h"
#include "engine/core/system_clock.h"
#include "engine/core/time.h"

namespace {

using engine::DateTime;
using engine::DayOfWeek;

TEST(DateTimeTest, UnixSecondsGiveTheCalendarDateBothWays) {
    struct Row {
        int64_t seconds;
        int year, month, day, hour, minute, second;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // The rows take in the second before 1970, the leap day of 2000 (day 60, which is 31 + 29) and
    // the last second of a year.
    const Row rows[] = {
        {0, 1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday, 1},
        {-1, 1969, 12, 31, 23, 59, 59, DayOfWeek::Wednesday, 365},
        {951782400, 2000, 2, 29, 0, 0, 0, DayOfWeek::Tuesday, 60},
        {1609716600, 2021, 1, 3, 23, 30, 0, DayOfWeek::Sunday, 3},
        {1798675200 + 86399, 2026, 12, 31, 23, 59, 59, DayOfWeek::Thursday, 365},
        {4102444800, 2100, 1, 1, 0, 0, 0, DayOfWeek::Friday, 1},
    };
    for (const Row& r : rows) {
        DateTime d = DateTime::FromUnixSeconds(r.seconds);
        EXPECT_EQ(d, (DateTime{r.year, r.month, r.day, r.hour, r.minute, r.second, r.dayOfWeek, r.dayOfYear}))
            << r.seconds;
        EXPECT_EQ(d.ToUnixSeconds(), r.seconds);
    }
    // Months and days out of range carry over: 29 February 2021 becomes 1 March, month 13 the next
    // January, month 0 the previous December, and day 0 the last day of the month before.
    EXPECT_EQ(DateTime::ToUnixSeconds(2021, 2, 29), DateTime::ToUnixSeconds(2021, 3, 1));
    EXPECT_EQ(DateTime::ToUnixSeconds(2020, 13, 1), DateTime::ToUnixSeconds(2021, 1, 1));
    EXPECT_EQ(DateTime::ToUnixSeconds(2021, 0, 31), DateTime::ToUnixSeconds(2020, 12, 31));
    EXPECT_EQ(DateTime::ToUnixSeconds(2021, 3, 0), DateTime::ToUnixSeconds(2021, 2, 28));
    // Date() drops the time of day, here 23:30 or 84600 seconds.
    EXPECT_EQ(DateTime::FromUnixSeconds(1609716600).Date().ToUnixSeconds(), 1609632000);
}

TEST(DateTimeTest, WeeksStartOnMondayAndWeekOneHasFourDays) {
    struct Row {
        int year, month, day;
        int week;             // within the calendar year
        engine::IsoWeek iso;  // ISO 8601
    };
    // Week 1 is the first with at least four days in the year: 1 to 3 January 2021 are too few, so
    // they still count as week 53, and Monday the 4th opens week 1.
    const Row rows[] = {
        {2021, 1, 3, 53, {2020, 53}},  // a Sunday before 2021's week 1
        {2021, 1, 4, 1, {2021, 1}},
        {2026, 12, 31, 53, {2026, 53}},
        {2027, 1, 3, 53, {2026, 53}},
        {2027, 1, 4, 1, {2027, 1}},
        {2024, 12, 30, 53, {2025, 1}},  // the calendar-year count does not
                                        // roll over to 1
        {2019, 12, 30, 53, {2020, 1}},
        {2023, 1, 1, 52, {2022, 52}},
        {2015, 12, 31, 53, {2015, 53}},
        {2000, 2, 29, 9, {2000, 9}},
    };
    for (const Row& r : rows) {
        DateTime d = DateTime::FromUnixSeconds(DateTime::ToUnixSeconds(r.year, r.month, r.day));
        EXPECT_EQ(d.WeekOfYear(), r.week) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(d.GetIsoWeek(), r.iso) << r.year << "-" << r.month << "-" << r.day;
    }
}

TEST(DateTimeTest, DaysOfTheWeekHaveNamesAndAMondayFirstIndex) {
    EXPECT_EQ(engine::Format("{0}", DayOfWeek::Friday), "Friday");
    EXPECT_EQ(engine::MondayFirstIndex(DayOfWeek::Monday), 0);
    EXPECT_EQ(engine::MondayFirstIndex(DayOfWeek::Sunday), 6);
}

// Resetting the statics drops the clock a test has installed, so it does not reach the next test.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Statics::ResetAll(); }
};

TEST_F(ClockTest, ManualClockShowsLocalTimeInItsZone) {
    // 2021-01-03 23:30 UTC is already Monday in a zone an hour east.
    auto& clock = engine::Clock::Set(std::make_unique<engine::ManualClock>(1609716600, 3600, "CET"));
    EXPECT_EQ(&engine::Clock::Current(), &clock);
    EXPECT_EQ(clock.UtcNow().dayOfWeek, DayOfWeek::Sunday);
    EXPECT_EQ(clock.LocalNow(), (DateTime{2021, 1, 4, 0, 30, 0, DayOfWeek::Monday, 4}));
    // The week follows the local date: it is Monday the 4th and week 1 here, while UTC still has
    // Sunday the 3rd.
    EXPECT_EQ(clock.WeekOfYear(), 1);
    EXPECT_EQ(clock.LocalSeconds(), 1609716600 + 3600);
    EXPECT_EQ(clock.LocalZoneName(), "CET");
    EXPECT_EQ(clock.UtcZoneName(), "UTC");
    clock.Advance(-3600);
    // An hour back makes it 23:30 local time on Sunday the 3rd, which belongs to week 53 again.
    EXPECT_EQ(clock.LocalNow().hour, 23);
    EXPECT_EQ(clock.WeekOfYear(), 53);
}

TEST_F(ClockTest, StaticsResetReturnsToTheSystemClock) {
    engine::Clock::Set(std::make_unique<engine::ManualClock>(5));
    EXPECT_EQ(engine::Clock::Current().UnixSeconds(), 5);
    engine::Statics::ResetAll();
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&engine::Clock::Current()), nullptr);
    EXPECT_GT(engine::Clock::Current().UnixSeconds(), 1600000000);  // after September 2020
}

TEST_F(ClockTest, SystemClockTakesOffsetAndZoneNameFromThePosixZone) {
    // Copied into a string because the pointer from getenv may not survive the setenv below.
    std::optional<std::string> saved;
    if (const char* tz = std::getenv("TZ")) saved = tz;
    // POSIX zone strings count offsets west of Greenwich as positive, so CET-1 lies an hour east.
    // Summer time runs from the last Sunday of March to the last Sunday of October. The tzset call
    // makes the C library take up the new value.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    engine::SystemClock clock;
    const int64_t winter = 1610712000;  // 2021-01-15 12:00 UTC
    const int64_t summer = 1625140800;  // 2021-07-01 12:00 UTC
    EXPECT_EQ(clock.UtcOffsetAt(winter), 3600);
    EXPECT_EQ(clock.ZoneNameAt(winter), "CET");
    EXPECT_EQ(clock.UtcOffsetAt(summer), 7200);
    EXPECT_EQ(clock.ZoneNameAt(summer), "CEST");
    EXPECT_EQ(clock.ToLocal(summer).hour, 14);
    // A variable that was not set before is removed again, since an empty TZ is not the same as
    // none.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ClockTest, SteppedClockMovesWithUnscaledGameTimeInWholeSecondsInTheSystemZone) {
    engine::Application app;
    app.SetFrameTime(0.25);
    auto& clock = engine::Clock::Set(std::make_unique<engine::SteppedClock>(1'700'000'000));
    engine::Time::SetTimeScale(0.1f);  // slow motion does not slow the calendar
    // Three frames of 0.25 s make 0.75 s, which does not show yet; the fourth completes a second,
    // and 40 more add ten.
    app.StepFrames(3);
    EXPECT_EQ(clock.UnixSeconds(), 1'700'000'000);
    app.StepFrames(1);
    EXPECT_EQ(clock.UnixSeconds(), 1'700'000'001);
    app.StepFrames(40);
    EXPECT_EQ(clock.UnixSeconds(), 1'700'000'011);
    const engine::SystemClock system;
    EXPECT_EQ(clock.UtcOffsetAt(1'625'140'800), system.UtcOffsetAt(1'625'140'800));
    EXPECT_EQ(clock.ZoneNameAt(1'625'140'800), system.ZoneNameAt(1'625'140'800));
    // Without an argument the clock starts at the system's time. The tolerance of 1 allows for a
    // second that turns over between the two readings.
    EXPECT_NEAR(static_cast<double>(engine::SteppedClock().UnixSeconds()),
                static_cast<double>(system.UnixSeconds()), 1);
}

}  // namespace
