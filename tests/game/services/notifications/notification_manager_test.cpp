/*
 * Checks the weekly notifications from the choice of fire time to what ends up in the platform
 * package. The manager schedules through a strategy over several frames, and a recurring check
 * later schedules again if nothing is left and the save's group and level allow it. Two records
 * matter here: the strategy's own list, asked through HasScheduledNotifications, and the package's
 * list, counted by Scheduled(). The tests plant the save before asking for the manager, then step
 * frames to let the work happen.
 */
#include "game/services/notifications/notification_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/engine_types.h"
#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_types.h"
#include "game/services/notifications/android_notification_strategy.h"
#include "platform/notifications/local_notifications.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::DateTime;
using engine::DayOfWeek;
using Orvik::AndroidNotificationStrategy;
using Orvik::NotificationManager;

// Builds a time from calendar fields with no zone shift, so it can stand for local time: the
// fixture's 08:29 UTC plus 3600 seconds compares equal to At(2021, 1, 8, 9, 29).
DateTime At(int year, int month, int day, int hour, int minute) {
    return DateTime::FromUnixSeconds(DateTime::ToUnixSeconds(year, month, day, hour, minute));
}

// Headless game with a save whose A/B group and completion level each test plants, and a
// calendar clock on Friday 2021-01-08, 08:29 UTC, which is 09:29 in the local zone (UTC+1).
class NotificationManagerTest : public AppFixture {
protected:
    NotificationManagerTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // Clock::Set takes over the clock, so the member pointer only borrows it and must not be
        // deleted.
        clock = &engine::Clock::Set(
            std::make_unique<engine::ManualClock>(DateTime::ToUnixSeconds(2021, 1, 8, 8, 29), 3600, "CET"));
    }
    // Writes the raw preference text the save is read from, so it has to run before the manager is
    // asked for. PlantSave(1, 9) stores {"m_Value":1} and {"m_Value":{"level":9}}.
    static void PlantSave(int group, int level) {
        engine::Prefs::SetString("abGroupSprint20", "{\"m_Value\":" + std::to_string(group) + "}");
        engine::Prefs::SetString("COMPLETION", "{\"m_Value\":{\"level\":" + std::to_string(level) + "}}");
    }
    static platform::LocalNotifications& Package() { return platform::LocalNotifications::Instance(); }
    // Counts what the package holds, which can differ from the strategy's list: a delivery empties
    // the latter and leaves the weekly entries here.
    static size_t Scheduled() { return Package().Scheduled().size(); }

    engine::ManualClock* clock = nullptr;
};

// Needs no fixture, since FireTime is static and gets the current time as an argument. The hour
// stands for its half past, so 9 means 09:30. The exact minute still counts as not passed: at
// 09:30 the answer is today, at 09:31 it moves seven days, from the 8th to the 15th.
TEST(NotificationFireTimeTest, EachWeekdayFiresAtItsNextHalfPastThatHasNotPassed) {
    struct Case {
        const char* what;
        DateTime now;
        DayOfWeek day;
        int hour;
        DateTime fires;
    };
    const Case cases[] = {
        {"Friday 09:29: today", At(2021, 1, 8, 9, 29), DayOfWeek::Friday, 9, At(2021, 1, 8, 9, 30)},
        {"Friday 09:30 exactly: today", At(2021, 1, 8, 9, 30), DayOfWeek::Friday, 9, At(2021, 1, 8, 9, 30)},
        {"Friday 09:31: next Friday", At(2021, 1, 8, 9, 31), DayOfWeek::Friday, 9, At(2021, 1, 15, 9, 30)},
        {"Thursday night: tomorrow", At(2021, 1, 7, 23, 0), DayOfWeek::Friday, 9, At(2021, 1, 8, 9, 30)},
        {"Friday evening: Saturday tomorrow", At(2021, 1, 8, 20, 0), DayOfWeek::Saturday, 15,
         At(2021, 1, 9, 15, 30)},
        {"Friday evening: Sunday after", At(2021, 1, 8, 20, 0), DayOfWeek::Sunday, 18,
         At(2021, 1, 10, 18, 30)},
        {"Sunday 19:00: a week on", At(2021, 1, 10, 19, 0), DayOfWeek::Sunday, 18, At(2021, 1, 17, 18, 30)},
        {"across the year", At(2021, 12, 31, 12, 0), DayOfWeek::Saturday, 15, At(2022, 1, 1, 15, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AndroidNotificationStrategy::FireTime(c.now, c.day, c.hour), c.fires) << c.what;
}

TEST_F(NotificationManagerTest, TheFirstFrameMakesTheChannelAndSchedulesTheThreeWeeklyNotifications) {
    PlantSave(1, 0);
    NotificationManager::Instance();
    // One frame gives two notifications, as the first is made at the start of the run and another
    // at that frame's end; the third needs a further frame, hence the steps below.
    Step();
    ASSERT_EQ(Package().GetNotificationChannels().size(), 1u);
    const platform::NotificationChannel& channel = Package().GetNotificationChannels()[0];
    EXPECT_EQ(channel.id, "zu_notifications");
    EXPECT_EQ(channel.name, "ZU Notifications");
    EXPECT_EQ(channel.description, "ZU Notifications");
    EXPECT_EQ(channel.importance, platform::NotificationImportance::High);
    EXPECT_TRUE(channel.enableLights && channel.enableVibration);
    EXPECT_EQ(channel.lockScreenVisibility, platform::LockScreenVisibility::Public);
    EXPECT_EQ(Scheduled(), 2u) << "one at the start, then one at each frame's end";
    Step(3);
    ASSERT_EQ(Scheduled(), 3u);

    // The package keeps them in the order they were scheduled, Friday, Saturday, Sunday, so the
    // index picks the weekly text.
    const auto& first = Package().Scheduled()[0];
    EXPECT_EQ(first.channelId, "zu_notifications");
    EXPECT_EQ(first.notification.fireTime, At(2021, 1, 8, 9, 30)) << "local time, today";
    EXPECT_EQ(first.notification.text,
              "\U0001F48EA FREE GIFT Awaits\U0001F48E\n\U0001F4B0Hero's weekend is ON\U0001F4B0");
    EXPECT_EQ(first.notification.title, "");
    EXPECT_EQ(first.notification.smallIcon, "icon_game_small");
    EXPECT_EQ(first.notification.largeIcon, "icon_game_large");
    EXPECT_TRUE(first.notification.shouldAutoCancel);
    // The interval is in seconds: 7 * 24 * 3600 = 604800, one week.
    EXPECT_EQ(first.notification.repeatInterval, 7 * 24 * 3600);
    EXPECT_EQ(Package().Scheduled()[1].notification.text,
              "\U0001F48ELimited Time Deals\U0001F48E\n\U0001F9B8Get them now & become a HERO\U0001F9B8");
    EXPECT_EQ(Package().Scheduled()[2].notification.text,
              "\u23F0LAST CHANCE\u23F0\n\U0001F4AAWrack Your Enemies\U0001F4AA");
    // The log writes the month first, so 01/08/2021 is 8 January.
    EXPECT_TRUE(
        engine::Log::Contains("~~~ WEEKLY 1 SCHEDULED FOR A 01/08/2021 09:30:00", engine::LogLevel::Warning));
    EXPECT_TRUE(
        engine::Log::Contains("~~~ WEEKLY 2 SCHEDULED FOR A 01/09/2021 15:30:00", engine::LogLevel::Warning));
    EXPECT_TRUE(
        engine::Log::Contains("~~~ WEEKLY 3 SCHEDULED FOR A 01/10/2021 18:30:00", engine::LogLevel::Warning));
}

TEST_F(NotificationManagerTest, TwoSchedulesInOneFrameRunOnce) {
    PlantSave(1, 12);
    NotificationManager& manager = *NotificationManager::Instance();
    manager.Init();
    manager.ScheduleWeekendOfferNotifications();
    manager.ScheduleWeekendOfferNotifications();
    // Counted before any frame is stepped, so the single cancel message comes from the direct
    // calls above and not from the manager's own first frame.
    EXPECT_EQ(engine::Log::Count("~~~ cancel scheduling - no longer need scheduling"), 1);
    // Two direct requests and the one from the manager's first frame must collapse into a single
    // run; a request that did not replace the one before it would log the line again.
    Step(4);
    EXPECT_EQ(engine::Log::Count("~~~ will schedule weekly offer"), 1) << "the manager's own first frame too";
    EXPECT_EQ(Scheduled(), 3u);
}

// The group decides both moments, the level only the later one: group 1 at level 9 still gets its
// three at the first frame, but once they are cancelled the check does not bring them back. Level
// 10 is the lowest that does, and group 2 gets none even at level 12.
TEST_F(NotificationManagerTest, OnlyGroupOneFromLevelTenKeepsTheNotificationsScheduled) {
    struct Case {
        int group;
        int level;
        size_t atFirstFrame;
        size_t afterTheCheck;
    };
    for (const Case& c : {Case{1, 10, 3, 3}, Case{1, 9, 3, 0}, Case{2, 12, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << ", level " << c.level);
        // The old application is destroyed before the next is built. Assigning alone would
        // construct the new one while the old still existed, and the two would overlap.
        app.reset();
        app = std::make_unique<engine::Application>();
        PlantSave(c.group, c.level);
        NotificationManager& manager = *NotificationManager::Instance();
        Step(5);
        EXPECT_EQ(Scheduled(), c.atFirstFrame);
        // Emptying both records first means that whatever is counted afterwards was put there by
        // the check.
        manager.CancelAllScheduledNotifications();
        EXPECT_FALSE(manager.strategy().HasScheduledNotifications());
        // Long enough to take in one check and the few frames over which the three are scheduled.
        Step(70);
        EXPECT_EQ(Scheduled(), c.afterTheCheck) << "the once-a-second check";
    }
}

TEST_F(NotificationManagerTest, AReceivedNotificationLeadsToANewScheduleAtTheNextCheck) {
    PlantSave(1, 10);
    NotificationManager& manager = *NotificationManager::Instance();
    // Lets the first run finish, so the delivery below meets a full list of three.
    Step(5);
    ASSERT_TRUE(manager.strategy().HasScheduledNotifications());
    Package().DeliverNow();
    EXPECT_FALSE(manager.strategy().HasScheduledNotifications()) << "any delivery empties the list";
    EXPECT_EQ(Scheduled(), 3u) << "weekly ones stay with the package";

    // With the scale at zero, 120 frames add nothing to the check's timer, so the strategy's list
    // stays empty without a new run.
    engine::Time::SetTimeScale(0);
    Step(120);
    EXPECT_EQ(engine::Log::Count("~~~ will schedule weekly offer"), 1) << "the check counts scaled time";
    engine::Time::SetTimeScale(1);
    Step(70);
    EXPECT_EQ(engine::Log::Count("~~~ will schedule weekly offer"), 2);
    // Without the cancel, the three weekly entries left in the package and the three new ones
    // would make six.
    EXPECT_EQ(Scheduled(), 3u) << "the old ones were cancelled first";
}

}  // namespace
