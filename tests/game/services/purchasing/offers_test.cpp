/*
 * Checks when the menu offers the starter pack and the weekend bundles, and what a purchase, a
 * watched video or a passing deadline does to them. A test sets save fields and the time, shows
 * the screen again or steps frames, and then reads visibility, saved fields and logged events.
 * Time and frames move separately, so a countdown test sets the clock first and then steps enough
 * frames for the screen to look at it. The weekend tests build on the same base and add the
 * offer's compositions and a started store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/manual_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/utility/time_manager.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/notifications/android_notification_strategy.h"
#include "game/services/notifications/notification_manager.h"
#include "game/services/purchasing/bundle_card.h"
#include "game/services/purchasing/starter_pack_button.h"
#include "game/services/purchasing/weekend_offer_button.h"
#include "game/services/purchasing/weekend_offer_screen.h"
#include "platform/ads/ad_sdk.h"
#include "platform/notifications/local_notifications.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/services/purchasing/store_fixture.h"

namespace store_test {
namespace {

using engine::DateTime;
using Orvik::UI::BundleCard;
using Orvik::UI::StarterPackButton;
using Orvik::UI::WeekendOfferButton;
using Orvik::UI::WeekendOfferScreen;
using State = BundleCard::State;

// The menu's offer buttons and the weekend screen from their shipped layouts, on a manual clock in
// UTC.
class OffersTest : public StoreFixture {
protected:
    // The ads and the aggregator through their start, which settles the group (and would wipe the
    // save of a returning player later), then a group of the test's own.
    OffersTest() {
        // Clock takes ownership; the raw pointer kept here lets the tests move the time. 4 January
        // 2027 is a Monday, so a test starts outside the weekend offer.
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(At(2027, 1, 4, 12, 0)));
        TimeManager::Instance()->Reset();
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        Orvik::Ads::AdsManager::Instance();
        Orvik::Analytics::AnalyticsAggregator::Instance();
        // Waits at most ten frames, so settings that do not arrive cannot hang the fixture. The
        // group is written last, because a value written earlier could be replaced by the one the
        // aggregator settles on.
        for (int i = 0; i < 10 && !Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; ++i) Step();
        Step();
        Save().ABGroupSprint20.SetValue(2);
    }
    static int64_t At(int year, int month, int day, int hour, int minute) {
        return DateTime::ToUnixSeconds(year, month, day, hour, minute);
    }
    // Turns seconds into frames at 60 a second, rounded up plus a spare one: 1.5 gives 90 + 1 =
    // 91. The frames leave the manual clock where it is.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }
    // The status events sent so far (their values go with the saved window each one sets).
    static int Statuses() { return Count("AnalyticsAggregator: LogToBoth Store_starter_pack_status"); }
    void Reshow(Orvik::UI::Screen* screen) {
        screen->HideInstant();
        screen->ShowInstant();
    }

    engine::ManualClock* clock = nullptr;
};

TEST_F(OffersTest, TheStarterPackRunsItsFirstWindowWaitsForALoginRunsTheLastChanceAndEndsOnce) {
    auto* button = AddTemplate<StarterPackButton>("templates/ui/starter_pack_button");
    MakeUI();
    // The table's gate is level 4: the button shows from completion level 3.
    Save().completion.Value().level = 2;
    // One level short of the gate, the show must not open a window either: the saved time stays 0,
    // so no hours are spent while the player cannot see the offer.
    Reshow(button);
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(Save().starterPackStartedTime.Value(), 0);

    Save().completion.Value().level = 3;
    const int64_t first = clock->UnixSeconds();
    Reshow(button);
    EXPECT_TRUE(button->Visible());
    // Whatever its name suggests, the field holds the end of the window: 2880 minutes, or 172800
    // seconds, after the first show.
    const int64_t firstEnd = Save().starterPackStartedTime.Value();
    EXPECT_EQ(firstEnd, first + 2880 * 60);
    EXPECT_EQ(engine::Prefs::GetString("starterPackStartedTime"),
              "{\"m_Value\":" + std::to_string(firstEnd) + "}");
    EXPECT_EQ(Statuses(), 1);  // first_appearance

    // The window ends while the menu is open: the countdown hides the button within a second.
    clock->SetNow(firstEnd - 30);
    Reshow(button);
    EXPECT_TRUE(button->Visible());
    // The end itself already lies outside the window, so setting the clock exactly to firstEnd is
    // enough.
    clock->SetNow(firstEnd);
    StepSeconds(1.5);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // No login since: it stays hidden.
    Reshow(button);
    EXPECT_FALSE(button->Visible());

    // The login falls after the first window's end, which opens the last chance. Its 720 minutes
    // run from the show at firstEnd + 120, not from the login at firstEnd + 60, so it ends at
    // firstEnd + 43320.
    Save().lastLoginTime.SetValue(firstEnd + 60);
    clock->SetNow(firstEnd + 120);
    Reshow(button);
    EXPECT_TRUE(button->Visible());
    EXPECT_EQ(Statuses(), 2);  // last_chanse
    const int64_t lastEnd = Save().starterPackLastChanceTime.Value();
    EXPECT_EQ(lastEnd, firstEnd + 120 + 720 * 60);

    clock->SetNow(lastEnd);
    // Three shows after the end move the status count from 2 to 3 and no further; the saved hidden
    // flag marks the offer as finished.
    for (int i = 0; i < 3; ++i) Reshow(button);
    EXPECT_FALSE(button->Visible());
    EXPECT_TRUE(Save().starterPackHidden.Value());
    EXPECT_EQ(Statuses(), 3);  // offer_off, once
}

TEST_F(OffersTest, ABoughtStarterPackHidesItsButtonInTheMiddleOfAWindow) {
    auto* button = AddTemplate<StarterPackButton>("templates/ui/starter_pack_button");
    MakeUI();
    Save().completion.Value().level = 5;
    Reshow(button);
    ASSERT_TRUE(button->Visible());
    // The key goes straight into the save with no store involved: owning the pack is enough to
    // hide the button. The count below stays at 1, so this ending sends no status.
    Save().purchaseKeys.SetValue({PurchaseKey::STARTER_PACK});
    Reshow(button);
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(Statuses(), 1);  // first_appearance
}

class WeekendOfferScreenTest : public OffersTest {
protected:
    void Make() {
        Save().ABGroupSprint20.SetValue(1);
        Save().laboratoryStatus.Value()._laboratoryOpened = true;
        button = AddTemplate<WeekendOfferButton>("templates/ui/weekend_offer_button");
        screen = AddTemplate<WeekendOfferScreen>("templates/ui/screen_weekend_offer");
        moreCompositions[Composition::META_MAIN] = {ScreenType::WIDGET_WEEKEND_OFFER_BTN};
        moreCompositions[Composition::WEEKEND_OFFER] = {ScreenType::SCREEN_WEEKEND_OFFER};
        moreCompositions[Composition::META_LABORATORY] = {};
        MakeUI();
        StartStore();
    }
    bool ButtonOn() const { return button->Shown() && button->root->activeSelf(); }
    BundleCard& Card(int i) { return *screen->_bundleCards[i]; }

    WeekendOfferButton* button = nullptr;
    WeekendOfferScreen* screen = nullptr;
};

TEST_F(WeekendOfferScreenTest, TheButtonShowsFromFridayAtNineThirtyWithItsCountdownUntilMonday) {
    Make();
    struct Case {
        int day, hour, minute;
        bool on;
        const char* counter;
    };
    // 2027-01-08 is a Friday.
    const Case cases[] = {{8, 9, 29, false, ""},
                          {8, 9, 30, true, "62H 30M"},
                          {10, 23, 0, true, "1H 0M"},
                          {11, 0, 0, false, ""}};
    // The rows pin both edges: 9:29 is too early and 9:30 is in, while Monday 0:00 is already out.
    // Friday 9:30 leaves 14.5 hours to midnight and 48 more to Monday, hence 62H 30M.
    for (const Case& c : cases) {
        clock->SetNow(At(2027, 1, c.day, c.hour, c.minute));
        Reshow(button);
        EXPECT_EQ(ButtonOn(), c.on) << c.day << " " << c.hour << ":" << c.minute;
        if (c.on) {
            EXPECT_EQ(button->counter->text(), c.counter) << c.day;
        }
    }
    // Sunday's last hour counts down by the second.
    clock->SetNow(At(2027, 1, 10, 23, 59) + 58);
    Reshow(button);
    EXPECT_EQ(button->counter->text(), "2S");
    // The clock is moved one second by hand and the frames let the countdown notice. If the frames
    // moved the clock too, the text would be past 1S.
    clock->Advance(1);
    StepSeconds(1);
    EXPECT_EQ(button->counter->text(), "1S");
    EXPECT_TRUE(button->notification->activeSelf());
    // Another group never has it.
    Save().ABGroupSprint20.SetValue(2);
    clock->SetNow(At(2027, 1, 9, 12, 0));
    Reshow(button);
    EXPECT_FALSE(ButtonOn());
}

TEST_F(WeekendOfferScreenTest, TheFreeGiftIsTakenOnceAWeekAfterAWatchedVideoAndAFailedOneChangesNothing) {
    Make();
    clock->SetNow(At(2027, 1, 8, 12, 0));
    ui->GoToComposition(Composition::WEEKEND_OFFER);
    StepSeconds(1);
    ASSERT_TRUE(screen->Shown());
    EXPECT_TRUE(Save().weekendOfferStatus.Value().seenAtLeastOnce);
    EXPECT_EQ(screen->_freeOfferCoinsText->text(), "+1K");
    EXPECT_EQ(screen->giftState(), State::Enabled);
    const int coins = Save().Coins.Value();
    const int tokens = Save().Tokens.Value();

    // The skipped video is tried while the gift is still open: the gift stays Enabled and the
    // saved week stays -1, so the next press can still earn it.
    platform::AdSdk::Instance().settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Skipped;
    screen->_freeOffer->Press();
    StepSeconds(1);
    EXPECT_EQ(screen->giftState(), State::Enabled);
    EXPECT_EQ(Save().weekendOfferStatus.Value().weekNumberFreeRewardTaken, -1);

    platform::AdSdk::Instance().settings.showOutcome = platform::AdSdkSettings::ShowOutcome::Watched;
    screen->_freeOffer->Press();
    StepSeconds(1);
    EXPECT_EQ(screen->giftState(), State::Purchased);
    EXPECT_FALSE(screen->_freeOffer->interactable());
    EXPECT_TRUE(screen->_freeOfferPurchasedState->activeSelf());
    // Part of a reward may still be on its way to the balance, so the amount in flight is added
    // before comparing.
    EXPECT_EQ(Save().Coins.Value() + Save().CoinsInFlight.Value(), coins + 1000);
    EXPECT_EQ(Save().Tokens.Value() + Save().TokensInFlight.Value(), tokens + 10);
    // The saved number joins year and week: 8 January 2027 gives 202701. On 15 January the current
    // week no longer matches it, and the gift opens again.
    EXPECT_EQ(engine::Prefs::GetString("weekendOfferStatus"),
              R"({"m_Value":{"weekNumberFreeRewardTaken":202701,"seenAtLeastOnce":true}})");
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_weeklyoffer_rw_bought"), 1);
    Reshow(button);
    EXPECT_FALSE(button->notification->activeSelf());

    clock->SetNow(At(2027, 1, 15, 10, 0));
    Reshow(screen);
    EXPECT_EQ(screen->giftState(), State::Enabled);
}

TEST_F(WeekendOfferScreenTest, BundleTwoOpensAfterBundleOneAndBothCancelTheNotifications) {
    Make();
    clock->SetNow(At(2027, 1, 9, 12, 0));
    // The channel is registered before anything is scheduled. The check below that something is
    // scheduled keeps the final check for an empty list from passing for nothing.
    platform::NotificationChannel channel;
    channel.id = Orvik::AndroidNotificationStrategy::ChannelId;
    platform::LocalNotifications::Instance().RegisterNotificationChannel(channel);
    Orvik::NotificationManager::Instance()->ScheduleNotification(
        DateTime::FromUnixSeconds(At(2027, 1, 15, 9, 0)), "weekend", 0);
    ASSERT_FALSE(platform::LocalNotifications::Instance().Scheduled().empty());
    ui->GoToComposition(Composition::WEEKEND_OFFER);
    StepSeconds(1);
    EXPECT_EQ(Card(0).state(), State::Enabled);
    EXPECT_EQ(Card(1).state(), State::Disabled);
    EXPECT_FALSE(Card(1).buyBtn->interactable());

    Card(0).buyBtn->Press();
    // The press locks Back at once, before a frame runs, so the screen cannot be left with a
    // purchase open; the answer frees it.
    EXPECT_FALSE(screen->_backBtn->interactable());
    Step(3);
    EXPECT_TRUE(screen->_backBtn->interactable());
    EXPECT_EQ(Card(0).state(), State::Purchased);
    EXPECT_EQ(Card(1).state(), State::Enabled);
    // One bundle bought leaves the notifications standing; they go when the second is bought too.
    EXPECT_FALSE(platform::LocalNotifications::Instance().Scheduled().empty());

    Card(1).buyBtn->Press();
    Step(3);
    EXPECT_EQ(Card(1).state(), State::Purchased);
    EXPECT_TRUE(platform::LocalNotifications::Instance().Scheduled().empty());
    EXPECT_EQ(Count("AnalyticsAggregator: LogToAF af_absolutesuperhero_bought"), 1);
}

TEST_F(WeekendOfferScreenTest, BackLeadsToTheHeroBaseWhenItOpenedTheOfferAndTheWeekendsEndClosesIt) {
    Make();
    clock->SetNow(At(2027, 1, 10, 23, 59) + 50);
    screen->openedFromLab = true;
    ui->GoToComposition(Composition::WEEKEND_OFFER);
    StepSeconds(1);
    // Back uses up the flag: it leads to the laboratory this time, and the second visit below
    // starts with the flag false.
    screen->Back();
    EXPECT_FALSE(screen->openedFromLab);
    StepSeconds(1);
    EXPECT_EQ(ui->CurrentComposition(), Composition::META_LABORATORY);
    ui->GoToComposition(Composition::WEEKEND_OFFER);
    StepSeconds(1);
    clock->SetNow(At(2027, 1, 11, 0, 0));
    StepSeconds(1.5);
    EXPECT_EQ(ui->CurrentComposition(), Composition::META_MAIN);
}

}  // namespace
}  // namespace store_test
