/*
 * Moves a manual clock around weekends and year ends and checks when the weekend offer is open,
 * when its free gift returns and how much time is left. StartAt has to come first in each offer
 * test, as it sets the start day and time, starts the inventory and opens the laboratory; At then
 * sets the moment. The offer works its answers out from the clock, the purchase keys and the
 * stored week number, so a test changes one of these and asks again. The last test needs none of
 * this and adds up coin counters in a plain object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/date_time.h"
#include "game/save/inventory.h"
#include "tests/game/save/save_fixture.h"

namespace {

using engine::DateTime;
using save_test::SaveFixture;

// The local zone is an hour east of UTC, so that local and UTC days differ around midnight.
class WeekendOfferTest : public SaveFixture {
protected:
    // Days count from Sunday as 0, so 5 is Friday.
    void StartAt(int startDay, int hour, int minute) {
        tables["tables/purchases"] = R"({"type": "TablePurchases", "weekendOfferStartDayOfWeek": )" +
                                     std::to_string(startDay) + R"(, "weekendOfferStartTime": [)" +
                                     std::to_string(hour) + ", " + std::to_string(minute) + "]}";
        Restart(false);
        clock->SetZone(3600, "CET");
        inventory = &StartAndSetUp();
        // Without an open laboratory the offer is never available, so the date tests would fail
        // for the wrong reason.
        inventory->laboratoryStatus.Value()._laboratoryOpened = true;
    }
    // Local wall-clock time.
    void At(int year, int month, int day, int hour, int minute, int second = 0) {
        // The date is first read as if it were UTC, then moved back by the zone's hour: local
        // 18:00 becomes 17:00 UTC.
        clock->SetNow(DateTime::ToUnixSeconds(year, month, day, hour, minute, second) - 3600);
    }
    // Goes through the inventory pointer, which is null until StartAt has run.
    Inventory::WeekendOfferStatus& Offer() { return inventory->weekendOfferStatus.Value(); }

    Inventory* inventory = nullptr;
};

TEST_F(WeekendOfferTest, TheOfferRunsFromItsStartDayAndTimeToTheEndOfTheWeek) {
    StartAt(5, 18, 0);  // Friday 18:00
    struct Case {
        int day, hour, minute;
        bool available;
    };
    // 2021-01-04 is a Monday.
    const Case cases[] = {{8, 17, 59, false}, {8, 18, 0, true},  {9, 0, 0, true},   {10, 23, 59, true},
                          {11, 0, 0, false},  {4, 12, 0, false}, {7, 23, 59, false}};
    for (const Case& c : cases) {
        At(2021, 1, c.day, c.hour, c.minute);
        EXPECT_EQ(Offer().Available(), c.available) << c.day << " " << c.hour << ":" << c.minute;
    }
    At(2021, 1, 9, 12, 0);
    inventory->laboratoryStatus.Value()._laboratoryOpened = false;
    EXPECT_FALSE(Offer().Available()) << "not before the hero base is open";
}

TEST_F(WeekendOfferTest, WithSundayAsTheStartDayOnlySundayCounts) {
    StartAt(0, 9, 30);
    // A Saturday. Its number 6 is above the start day 0, so merely comparing day numbers would
    // open the offer a day early.
    At(2021, 1, 9, 23, 0);
    EXPECT_FALSE(Offer().Available());
    At(2021, 1, 10, 9, 29);
    EXPECT_FALSE(Offer().Available());
    At(2021, 1, 10, 9, 30);
    EXPECT_TRUE(Offer().Available());
}

TEST_F(WeekendOfferTest, TheFreeGiftComesBackWithTheNextWeekAndTheNextYearsSameWeek) {
    StartAt(5, 9, 30);
    At(2021, 3, 13, 12, 0);  // Saturday of week 10
    EXPECT_TRUE(Offer().FreeOfferAvailable());
    Offer().SetFreeOfferAvailable(true);
    EXPECT_EQ(Offer().weekNumberFreeRewardTaken, -1) << "true does nothing";
    Offer().SetFreeOfferAvailable(false);
    // Year times 100 plus week: 2021 * 100 + 10. With the week alone, the check for March 2022
    // below would find the gift taken.
    EXPECT_EQ(Offer().weekNumberFreeRewardTaken, 202110);
    EXPECT_FALSE(Offer().FreeOfferAvailable());
    EXPECT_TRUE(Offer().AnyOfferTaken());

    At(2021, 3, 14, 23, 59, 59);  // Sunday, still week 10
    EXPECT_FALSE(Offer().FreeOfferAvailable());
    At(2021, 3, 15, 0, 0);  // Monday of week 11
    EXPECT_TRUE(Offer().FreeOfferAvailable());
    At(2022, 3, 12, 12, 0);  // week 10 of the next year
    EXPECT_TRUE(Offer().FreeOfferAvailable());
}

TEST_F(WeekendOfferTest, TheGiftsWeekIsTheIsoWeekAcrossNewYearAndAnOlderWeekNumberNeverMatches) {
    StartAt(5, 9, 30);
    At(2027, 1, 1, 12, 0);  // a Friday of ISO week 53 of 2026
    Offer().SetFreeOfferAvailable(false);
    // The year is the one the ISO week belongs to, 2026, although the date is already in 2027.
    // Three days later the week is 202701 and the gift is back.
    EXPECT_EQ(Offer().weekNumberFreeRewardTaken, 202653);
    At(2027, 1, 3, 23, 0);
    EXPECT_FALSE(Offer().FreeOfferAvailable()) << "Sunday of the same week, in the new year";
    At(2027, 1, 4, 0, 0);
    EXPECT_TRUE(Offer().FreeOfferAvailable());

    // Saved before weeks carried their year: 53 is not week 53 of 2026.
    Offer().weekNumberFreeRewardTaken = 53;
    At(2027, 1, 1, 12, 0);
    EXPECT_TRUE(Offer().FreeOfferAvailable());
}

TEST_F(WeekendOfferTest, BothBundlesBoughtLeaveOnlyTheFreeGift) {
    StartAt(5, 9, 30);
    At(2021, 1, 9, 12, 0);
    // One bundle of two: enough for AnyIAPTaken, not for AllIAPsTaken.
    inventory->purchaseKeys.SetValue({Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE2});
    EXPECT_TRUE(Offer().AnyIAPTaken());
    EXPECT_FALSE(Offer().AllIAPsTaken());
    EXPECT_TRUE(Offer().Available());
    inventory->purchaseKeys.Value().push_back(Orvik::Data::PurchaseKey::WEEKEND_OFFER_BUNDLE1);
    EXPECT_TRUE(Offer().Available()) << "the free gift is still there";
    Offer().SetFreeOfferAvailable(false);
    // Still Saturday noon, so the date is not the reason: with both bundles and the gift gone
    // nothing is left to offer.
    EXPECT_FALSE(Offer().Available());
}

TEST_F(WeekendOfferTest, TheRemainingTimeRunsToMondayMidnightOnFridayToSunday) {
    StartAt(5, 9, 30);
    struct Case {
        int day, hour, minute;
        int64_t remaining;
    };
    // The offer's start time plays no part: Friday 00:00 gives three full days although the start
    // is 9:30. Saturday 12:30 leaves 11.5 hours of that day plus Sunday, 127800 s. Thursday and
    // Monday give 0.
    const Case cases[] = {{10, 23, 0, 3600},
                          {8, 0, 0, 3 * 86400},
                          {9, 12, 30, 86400 + 11 * 3600 + 1800},
                          {7, 23, 0, 0},
                          {11, 0, 0, 0}};
    for (const Case& c : cases) {
        At(2021, 1, c.day, c.hour, c.minute);
        EXPECT_EQ(Offer().GetRemainingTime(), c.remaining) << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST(InventoryAnalyticsTest, CoinCountersAddUpBySourceAndKind) {
    Inventory::Analytics a;
    a.AddReceivedEnemies(30);
    a.AddReceivedLevelsWin(100);
    EXPECT_EQ(a.receivedLevelsWin, 130) << "the level's enemy coins count towards it";
    EXPECT_EQ(a.globalEarned, 130);
    EXPECT_EQ(a.receivedEnemies, 30);
    a.AddReceivedLevelsLose(10);
    // The 30 enemy coins count towards a loss as well, 30 + 10. In globalEarned they are counted
    // once: 30 + 100 + 10 = 140, and the four sources below add 15 to make 155.
    EXPECT_EQ(a.receivedLevelsLose, 40);
    a.AddReceivedAdWin(1);
    a.AddReceivedAdLose(2);
    a.AddReceivedBoosters(4);
    a.AddReceivedArcade(8);
    EXPECT_EQ(a.globalEarned, 155);
    EXPECT_EQ(a.receivedAdWin + a.receivedAdLose + a.receivedBoosters + a.receivedArcade, 15);
    a.AddSpentSkins(5);
    a.AddSpentTalents(6);
    a.AddSpentAbilities(7);
    EXPECT_EQ(a.allSpent, 18);
    EXPECT_EQ(a.spentSkins + a.spentTalents + a.spentAbilities, 18);
    EXPECT_EQ(a.globalEarned, 155) << "spending does not touch the earnings";
}

}  // namespace
