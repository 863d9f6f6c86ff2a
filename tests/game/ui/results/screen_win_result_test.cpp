/*
 * Plays the win screen from the lobby to the way out and checks what it pays, grants, shows and
 * saves. A test arranges the save and the tables, Open loads the scene and goes to the win
 * composition, and a wait lets the timed phases pass before a button is pressed. Results are read
 * from the saved values, the log and the screen's parts. Leaving reports the level to the
 * publisher and then reloads the scene, which destroys the screen, so its parts can be read only
 * before that.
 */
#include "game/ui/results/screen_win_result.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "platform/ads/ad_sdk.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::Ads::AdScreen;
using Orvik::Ads::AdsManager;
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Data::DB;
using Orvik::UI::ScreenWinResult;
using Power = Orvik::Data::SuperpowerData::ItemID;
using Entry = Orvik::Data::SuperpowerData::SuperpowerProgression;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// The game scene in its lobby over an in-memory save; Open plays the end of a won level: the
// completion is advanced past it and the UI goes to the win composition. The publisher SDK and
// the ad SDK answer in the next frame; every rewarded video is watched unless a test says not.
class WinResultTest : public UIFixture {
protected:
    WinResultTest() {
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        platform::PublisherSdk::Instance().settings.levelAnswerDelay = 0;
        AnalyticsAggregator::Instance();
        StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 20);
        // Out of the tutorial by default; the test about its end sets the first session itself,
        // just before the show.
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
    }

    static Inventory& Save() { return *Inventory::Instance(); }
    static platform::AdSdkSettings& Ads() { return platform::AdSdk::Instance().settings; }

    // Every superpower owned: no bar, no boost, no unlock panel.
    static void OwnAll() {
        // Built from the enum's own list, so a superpower added later is owned too. NONE is a
        // value of the enum but not a superpower.
        std::vector<Power> all;
        for (const auto& entry : engine::EnumValues<Power>())
            if (entry.value != Power::NONE) all.push_back(entry.value);
        Save().superpowers.SetValue(all);
    }
    // The progression list in place of the table's, with the deltas the save keeps of it.
    static void SetSteps(std::vector<Entry> steps) {
        // The first number of an entry is the level count at which the step is full, and the last
        // flag says that it is offered for a video. {3, false, LASER_EYES, true} is full after
        // three levels.
        auto& table = *DB::Instance()->superpowers();
        table.superpowerProgressions = std::move(steps);
        // Steps at 1 and 11 are ten levels apart. The save holds such distances itself, so without
        // this line it would still use those of the list before.
        Save().superpowersDeltas.SetValue(table.GetSuperpowersDeltas());
    }

    // The lobby of the level `level`, then its win: `completion` is what the result sequence left.
    ScreenWinResult* Open(int level, int completion, std::function<void()> beforeShow = {}) {
        // Set before the load, so that the lobby opens on the level about to be won; the
        // completion moves on further down.
        Save().SetCompletion(level, 0, 0);
        engine::SceneManager::LoadScene("Menu");
        // The level launches half a second of real time in and then goes to the lobby.
        Step(60);
        // Taken after each load, because the Runtime goes with its scene and a pointer from an
        // earlier Open would dangle.
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        // The warnings and errors logged during the load are added as failures first, so the
        // output tells why the scene is missing; the throw then ends the test.
        if (!runtime) {
            for (const auto& line : engine::Log::Lines())
                if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
            throw std::runtime_error("the game scene did not load");
        }
        // Past the location's announcer and its camera fly-in, where one plays.
        if (!StepUntil(
                [this] {
                    // The lobby can be the current composition while input is still locked, so
                    // both are awaited. If the wait runs out, a failure is recorded and the test
                    // goes on.
                    return manager->inputAllowed && manager->CurrentComposition() == Composition::META_MAIN;
                },
                600))
            ADD_FAILURE() << "the lobby did not open";
        // No level is really played, so what it would leave behind is filled in by hand: the level
        // won, the kills that the enemy label counts up to, and the completion.
        runtime->CurrentLevel = level;
        runtime->SetKilledEnemiesAtLevel(7);
        Save().SetCompletion(completion, 0, 0);
        // The place for state that the scene's load would overwrite, such as a skin status taken
        // out on purpose.
        if (beforeShow) beforeShow();
        // From here on the log holds only this win's lines, which Left and the Count checks rely
        // on.
        engine::Log::Clear();
        manager->GoToComposition(Composition::GAME_WIN_RESULT);
        screen = manager->GetScreen<ScreenWinResult>();
        return screen;
    }
    ScreenWinResult* Open(int level) { return Open(level, level + 1); }

    // The show, the count-up and the bar's fill.
    void Settle() { StepSeconds(3); }
    // LineOf gives a negative number when no line matches.
    static bool Left() { return LineOf("PublisherSdk: level completed") >= 0; }
    // The scene has been loaded afresh (the way back to the menu).
    bool Reloaded() const { return !opened; }
    // With each skin already found, the win has no new one to present and the skin panel stays out
    // of the way. The list is edited in place, so Save has to follow.
    static void FindAllSkins() {
        for (RuntimeSkinStatus& status : Save().skinsStatus.Value()) status.found = true;
        Save().skinsStatus.Save();
    }
    // A missing label shows up as a failed comparison and not as a crash.
    static std::string Label(engine::Text* text) { return text ? text->text() : "<none>"; }
    static int Coins() { return Save().Coins.Value(); }

    UIManager* manager = nullptr;
    Runtime* runtime = nullptr;
    ScreenWinResult* screen = nullptr;
    // Turns empty when the screen is destroyed, while the plain `screen` pointer would dangle.
    // Reloaded looks at this, so a test that asks it has to store Open's result here.
    engine::Ref<ScreenWinResult> opened;
};

enum class Press { FreeX2, VideoX2, FailedVideoThenNoThanks, NoThanks };

TEST_F(WinResultTest, EachMoneyChoicePaysItsAmountOnceAndLeavesThroughThePublisherAfterTheWait) {
    struct Case {
        const char* name;
        int level;
        int completion;
        Press press;
        int coins;       // paid
        int fromAds;     // analytics: coins from ads on a win
        int fromLevels;  // analytics: coins from won levels
    };
    // In each row the paid coins are the sum of the two analytics counts. Level 1 is worth 130, so
    // its x2 pays 260: 130 booked to the level and 130 to the video.
    const Case cases[] = {
        {"free x2 below the video level", 0, 0, Press::FreeX2, 200, 100, 100},
        {"x2 for a video", 1, 2, Press::VideoX2, 260, 130, 130},
        {"no thanks", 1, 2, Press::NoThanks, 130, 0, 130},
        {"a failed video pays nothing and leaves the buttons", 1, 2, Press::FailedVideoThenNoThanks, 130, 0,
         130},
        {"no thanks on the third pass of the table", 72, 73, Press::NoThanks, 120, 0, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnAll();
        FindAllSkins();
        // The same start for each row, with the analytics back at zero, keeps the expected sums
        // independent of the rows before.
        Save().Coins.SetValue(1000);
        Save().analytics.Value() = {};
        Save().analytics.Save();
        // The outcome stays set in the SDK, so each row sets its own.
        Ads().showOutcome =
            c.press == Press::FailedVideoThenNoThanks ? ShowOutcome::Skipped : ShowOutcome::Watched;
        opened = Open(c.level, c.completion);
        ASSERT_NE(screen, nullptr);
        Settle();
        EXPECT_EQ(screen->moneyForAds, c.press != Press::FreeX2);
        EXPECT_EQ(screen->moneyAdsRoot->activeSelf(), screen->moneyForAds);
        EXPECT_EQ(screen->moneyNoAdsRoot->activeSelf(), !screen->moneyForAds);
        EXPECT_FALSE(screen->progressBarRoot->activeSelf()) << "every superpower is owned";
        switch (c.press) {
            case Press::FreeX2:
                screen->getX2MoneyNoAds->Press();
                break;
            case Press::VideoX2:
                screen->_take2xButton->Press();
                break;
            case Press::FailedVideoThenNoThanks:
                screen->_take2xButton->Press();
                StepSeconds(1);
                // The second has given the skipped video time to answer; no coin came and x2 can
                // still be pressed.
                EXPECT_EQ(Coins(), 1000);
                EXPECT_TRUE(screen->_take2xButton->interactable());
                screen->_noThanksButton->Press();
                break;
            case Press::NoThanks:
                screen->_noThanksButton->Press();
                break;
        }
        StepSeconds(1);
        EXPECT_EQ(Coins(), 1000 + c.coins);
        // Compares the stored text, so it proves that the payment was written out and not just
        // held in memory.
        EXPECT_EQ(engine::Prefs::GetString("COINS"), "{\"m_Value\":" + std::to_string(1000 + c.coins) + "}");
        EXPECT_EQ(Save().analytics.Value().receivedAdWin, c.fromAds);
        EXPECT_EQ(Save().analytics.Value().receivedLevelsWin, c.fromLevels);
        EXPECT_FALSE(Left()) << "the coins fly for a while first";
        StepSeconds(3);
        // The number reported is the saved completion less one, such as 72 after 73. Equal
        // positions mean that the publisher line found is this report. Two misses would be equal
        // as well, which the next check rules out.
        EXPECT_EQ(LineOf("PublisherSdk: level completed " + std::to_string(c.completion - 1)),
                  LineOf("PublisherSdk"));
        EXPECT_TRUE(Left());
        // The publisher answers without delay here, so a few frames are enough for the reload.
        Step(3);
        EXPECT_TRUE(Reloaded());
        EXPECT_EQ(Coins(), 1000 + c.coins) << "paid once";
    }
}

TEST_F(WinResultTest, WithABoostOnOfferTheVideoX2PaysAndStaysAndNoThanksThenLeavesWithoutPayingAgain) {
    FindAllSkins();
    // One superpower is owned and one step is done, so the second entry is the current one and its
    // bar can be boosted.
    SetSteps({{1, false, Power::DEBRIS, false}, {11, false, Power::LASER_EYES, true}});
    Save().superpowers.SetValue({Power::DEBRIS});
    Save().superpowersShown.SetValue(1);
    opened = Open(1);
    Settle();
    ASSERT_TRUE(screen->superpowerBoostAvailable);
    EXPECT_TRUE(screen->boostSuperowerButton->interactable());
    EXPECT_EQ(Label(screen->boostText.get()), "+30%");
    screen->_take2xButton->Press();
    // Longer than the four seconds after which a win without a boost on offer has left, so still
    // being here shows that the screen stays.
    StepSeconds(6);
    // The save starts with no coins: 130 * 2 = 260.
    EXPECT_EQ(Coins(), 260);
    EXPECT_FALSE(Left());
    screen->_noThanksButton->Press();
    // Nothing is left to pay, so the way out needs no wait for flying coins.
    StepSeconds(0.5);
    EXPECT_EQ(Coins(), 260);
    EXPECT_TRUE(Left());
}

TEST_F(WinResultTest, ABoostThatFillsTheBarUsesItsOwnPlacementAndItsFreeGetGrantsAndSelects) {
    struct Case {
        int level;  // the bar is at (level + 1) / 10
        AdScreen placement;
        bool fills;
        const char* label;
        bool launchable;  // the game has an ability for the superpower on offer
    };
    // Level 7 stands at 8 / 10 = 80% and a boost of 30 would make 110, which is shown as 100% and
    // fills the bar. Level 4 stands at 50% and stops at 80%.
    const Case cases[] = {
        {7, AdScreen::ACCELERATION_100, true, "100%", true},
        {7, AdScreen::ACCELERATION_100, true, "100%", false},
        {4, AdScreen::ACCELERATION, false, "80%", true},
    };
    // A reference into the shared table. The shipped value is kept as a copy and put back at the
    // end.
    auto& laserEyes = DB::Instance()->superpowers()->GetItem(Power::LASER_EYES).so;
    const auto shippedLaserEyes = laserEyes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SCOPED_TRACE(c.launchable);
        // Whether the superpower can be launched hangs on this pointer: DEBRIS's own makes
        // LASER_EYES launchable, null makes it not.
        laserEyes = c.launchable ? DB::Instance()->superpowers()->GetItem(Power::DEBRIS).so : nullptr;
        FindAllSkins();
        SetSteps({{1, false, Power::DEBRIS, false}, {11, false, Power::LASER_EYES, true}});
        Save().superpowers.SetValue({Power::DEBRIS});
        Save().selectedSuperpower.SetValue(Power::DEBRIS);
        Save().superpowersShown.SetValue(1);
        // The bar counts levels from this one. It and the values around it are written by a get,
        // so each case resets them.
        Save().LevelLastSuperpowerOpened.SetValue(0);
        Save().currentBoost.SetValue(0);
        Save().Coins.SetValue(0);
        opened = Open(c.level);
        Settle();
        ASSERT_TRUE(screen->superpowerBoostAvailable);
        screen->boostSuperowerButton->Press();
        // Read right at the press, while this video's placement is still the current one.
        EXPECT_EQ(AdsManager::Instance()->currentScreenName,
                  AdsManager::Instance()->GetScreenName(c.placement));
        // Covers the video, the fill, and, with a full bar, the slide to the unlock panel.
        StepSeconds(7);
        EXPECT_EQ(Label(screen->progressText[0].get()), c.label);
        // The boost is saved as 30 even where the bar had room for only 20.
        EXPECT_FLOAT_EQ(Save().currentBoost.Value(), 30);
        if (!c.fills) {
            // A bar that is not full leads nowhere: the screen stays and x2 is still on offer.
            EXPECT_FALSE(Left());
            EXPECT_TRUE(screen->_take2xButton->interactable());
            continue;
        }
        const int reward = DB::Instance()->progression()->GetLevel(c.level).endLevelReward;
        EXPECT_EQ(Coins(), reward) << "the base reward, paid on the way to the panel";
        // The entry itself asks for a video, but after a boost video has filled the bar the free
        // variant of the panel is shown.
        EXPECT_TRUE(screen->noAdsRoot->activeSelf());
        EXPECT_FALSE(screen->adsRoot->activeSelf());
        // Zero is the panel's place in sight, so the slide has ended.
        EXPECT_EQ(screen->unlockRoot->anchoredPosition().x, 0);
        screen->_getSuperpowerButtonNoAds->Press();
        EXPECT_EQ(Save().superpowers.Value(), (std::vector<Power>{Power::DEBRIS, Power::LASER_EYES}));
        // One the game cannot launch yet is owned, but the working one stays selected.
        EXPECT_EQ(Save().selectedSuperpower.Value(), c.launchable ? Power::LASER_EYES : Power::DEBRIS);
        EXPECT_EQ(Save().superpowersShown.Value(), 2);
        // The get closes the step: one more shown, the next bar counted from this level, and the
        // boost used up.
        EXPECT_EQ(Save().LevelLastSuperpowerOpened.Value(), c.level);
        EXPECT_FLOAT_EQ(Save().currentBoost.Value(), 0);
        StepSeconds(1);
        EXPECT_TRUE(Left());
    }
    laserEyes = shippedLaserEyes;
}

TEST_F(WinResultTest, TheBarCountsTheLevelsOfItsStepAndAFullOneOffersTheSuperpowerForAVideo) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        FindAllSkins();
        SetSteps({{3, false, Power::LASER_EYES, true}});
        opened = Open(level);
        Settle();
        // Level 0 is one of three levels and level 1 two of three; 66.67 is cut to 66, not rounded
        // up.
        EXPECT_EQ(Label(screen->progressText[0].get()), level == 0 ? "33%" : "66%");
        EXPECT_TRUE(screen->_take2xButton->interactable());
        EXPECT_FALSE(screen->superpowerBoostAvailable) << "no boost before the first superpower";
    }
    // Selected on the get only when the game can launch it: stand the super punch in for it.
    auto& laserEyes = DB::Instance()->superpowers()->GetItem(Power::LASER_EYES).so;
    const auto shippedLaserEyes = laserEyes;
    laserEyes = DB::Instance()->superpowers()->GetItem(Power::DEBRIS).so;
    FindAllSkins();
    SetSteps({{3, false, Power::LASER_EYES, true}});
    opened = Open(2);
    // Level 2 is three of three. The time covers the count-up, the fill, the slide and the delay
    // before the lose button is enabled.
    StepSeconds(9);
    EXPECT_TRUE(screen->adsRoot->activeSelf());
    EXPECT_FALSE(screen->noAdsRoot->activeSelf());
    EXPECT_TRUE(screen->_getItSuperpowerButton->enabled());
    EXPECT_TRUE(screen->_loseItSuperpowerButton->enabled()) << "lose it comes after its delay";
    // A step offered for a video grants nothing until its button is pressed.
    EXPECT_TRUE(Save().superpowers.Value().empty());
    screen->_getItSuperpowerButton->Press();
    StepSeconds(1);
    EXPECT_EQ(Save().superpowers.Value(), std::vector<Power>{Power::LASER_EYES});
    // The save stores the enum's number, 3 for LASER_EYES, so renumbering the enum would make
    // stored saves name another superpower.
    EXPECT_EQ(engine::Prefs::GetString("SELECTED_SUPERPOWER"), R"({"m_Value":3})");
    EXPECT_EQ(Save().superpowersShown.Value(), 1);
    EXPECT_EQ(Save().LevelLastSuperpowerOpened.Value(), 2);
    EXPECT_TRUE(Left());
    laserEyes = shippedLaserEyes;
}

TEST_F(WinResultTest, AFreeStepIsGrantedWhenTheScreenOpensAndItsFreeButtonDoesNotGrantAgain) {
    FindAllSkins();
    // The first step is full after one level and free, so the win at level 0 completes it.
    SetSteps({{1, false, Power::DEBRIS, false}, {6, false, Power::LASER_EYES, true}});
    opened = Open(0);
    StepSeconds(1);
    // Granted and stored within the first second, well before the panel with its button is in
    // sight.
    EXPECT_EQ(engine::Prefs::GetString("SUPERPOWERS"), R"({"m_Value":[1]})");
    EXPECT_EQ(Save().superpowersShown.Value(), 1);
    EXPECT_EQ(Save().selectedSuperpower.Value(), Power::DEBRIS) << "the first one owned, with none chosen";
    StepSeconds(9);
    EXPECT_TRUE(screen->noAdsRoot->activeSelf());
    screen->_getSuperpowerButtonNoAds->Press();
    // The button of a step already granted just leads out; a second grant would raise the shown
    // count to 2.
    StepSeconds(1);
    EXPECT_EQ(Save().superpowers.Value(), std::vector<Power>{Power::DEBRIS});
    EXPECT_EQ(Save().superpowersShown.Value(), 1) << "no second grant";
    EXPECT_TRUE(Left());
}

TEST_F(WinResultTest, LosingTheSuperpowerEndsItsStepAndDropsTheBoost) {
    FindAllSkins();
    SetSteps({{3, false, Power::LASER_EYES, true}});
    // The bar is full at level 2 without any boost; this one is here so that its loss can be seen.
    Save().currentBoost.SetValue(30);
    opened = Open(2);
    StepSeconds(9);
    ASSERT_TRUE(screen->_loseItSuperpowerButton->enabled());
    screen->_loseItSuperpowerButton->Press();
    EXPECT_TRUE(Save().superpowers.Value().empty());
    EXPECT_FLOAT_EQ(Save().currentBoost.Value(), 0);
    // Refusing uses the step up just as taking it does: it counts as shown and the next bar starts
    // from level 2, though nothing is owned.
    EXPECT_EQ(Save().superpowersShown.Value(), 1);
    EXPECT_EQ(Save().LevelLastSuperpowerOpened.Value(), 2);
    StepSeconds(1);
    EXPECT_TRUE(Left());
}

TEST_F(WinResultTest, AfterTheListARandomSuperpowerComesEveryCycleOfLevelsForAVideo) {
    for (int level : {8, 9}) {
        SCOPED_TRACE(level);
        FindAllSkins();
        SetSteps({{1, false, Power::DEBRIS, false}});
        Save().superpowers.SetValue({Power::DEBRIS});
        // The list has one entry and one step is done, so the list is used up and the next
        // superpower is drawn.
        Save().superpowersShown.SetValue(1);
        Save().LevelLastSuperpowerOpened.SetValue(5);
        opened = Open(level);
        // Level 8 needs time for the fill alone, level 9 also for the slide to the panel.
        StepSeconds(level == 8 ? 3 : 9);
        EXPECT_NE(screen->nextUnlockedSuperpower, Power::NONE);
        // The draw leaves out what is already owned.
        EXPECT_NE(screen->nextUnlockedSuperpower, Power::DEBRIS);
        if (level == 8) {
            // Counted from the last opening at 5, level 8 makes 9 - 5 = 4 levels, and 4 of 5 is
            // 80%. Level 9 makes five and fills the bar.
            EXPECT_EQ(Label(screen->progressText[0].get()), "80%");
        } else {
            EXPECT_TRUE(screen->adsRoot->activeSelf());
            EXPECT_EQ(screen->unlockRoot->anchoredPosition().x, 0);
        }
    }
}

TEST_F(WinResultTest, WithEverySuperpowerOwnedARandomStepWithNothingToDrawGrantsNothingAndNoBarShows) {
    FindAllSkins();
    OwnAll();
    // A random step normally draws a superpower not yet owned. None is left here, so the draw ends
    // at NONE and nothing may be granted.
    SetSteps({{1, true, Power::NONE, false}});
    const size_t owned = Save().superpowers.Value().size();
    opened = Open(1);
    Settle();
    EXPECT_EQ(screen->nextUnlockedSuperpower, Power::NONE);
    EXPECT_EQ(Save().superpowers.Value().size(), owned);
    EXPECT_FALSE(screen->progressBarRoot->activeSelf());
    EXPECT_FALSE(screen->superpowerBoostAvailable);
    // The boost button must take up no room in its row, not merely be hidden.
    EXPECT_EQ(screen->boostSuperowerButtonRoot->preferredWidth(), 0);
    EXPECT_TRUE(screen->_take2xButton->interactable());
}

TEST_F(WinResultTest, TheTitleNamesBonusLevelsAndTheLastLevelOfALocationButNotItsLaterPasses) {
    struct Case {
        int level;
        const char* title;
    };
    // Titles count from one, so index 0 is LEVEL 1. Index 11 ends a location and shows its name,
    // while index 47 belongs to a later pass and shows its number again.
    const Case cases[] = {
        {0, "LEVEL 1\nCOMPLETED"},
        {5, "BONUS LEVEL\nCOMPLETED"},
        {11, "Downtown\nCOMPLETED"},
        {47, "LEVEL 48\nCOMPLETED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        OwnAll();
        FindAllSkins();
        opened = Open(c.level);
        StepSeconds(1);
        EXPECT_EQ(Label(screen->_titleLabel.get()), c.title);
    }
}

TEST_F(WinResultTest, TheFirstWinEndsTheTutorialOnceAndShowsTheCountedRewards) {
    FindAllSkins();
    // Set after the load and right before the show, so that the win screen is what meets the first
    // session.
    Open(0, 1, [] { Save().ftueState.SetValue(Inventory::FTUEState::FIRST_SESSION); });
    StepSeconds(1);
    EXPECT_EQ(engine::Prefs::GetString("FTUE_STATE"), R"({"m_Value":99})");
    // The finish is logged once, together with the new stored state.
    EXPECT_EQ(Count("Ftue_finish"), 1);
    EXPECT_EQ(engine::Prefs::GetString("SUPERPOWERS"), R"({"m_Value":[1]})") << "the first step is free";
    Settle();
    EXPECT_EQ(Label(screen->_titleLabel.get()), "LEVEL 1\nCOMPLETED");
    EXPECT_EQ(Label(screen->_coinsLabel->_label.get()), "+100");
    // The count that Open put in as killed enemies.
    EXPECT_EQ(Label(screen->_enemyLabel->_label.get()), "7");
    Open(1);
    StepSeconds(1);
    // Open has cleared the log, so this counts the second win alone.
    EXPECT_EQ(Count("Ftue_finish"), 0);
}

TEST_F(WinResultTest, WithoutAPublisherAnswerTheWayOutGoesToTheMenuAfterFiveSecondsAndOnlyOnce) {
    OwnAll();
    FindAllSkins();
    // The answer is due after eight seconds, later than the five the screen is ready to wait.
    platform::PublisherSdk::Instance().settings.levelAnswerDelay = 8;
    opened = Open(1);
    Settle();
    screen->OnContinue();
    // The second call must do nothing, or the level would be reported twice.
    screen->OnContinue();
    StepSeconds(1);
    EXPECT_EQ(Count("PublisherSdk: level completed 1"), 1);
    StepSeconds(4);
    // 1 + 4 seconds after the way out the wait is over, and the scene has been loaded without an
    // answer.
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(Count("the publisher SDK did not answer"), 1);
    // Holds the Runtime of the new scene, which would be destroyed by another load and leave this
    // empty. The next wait ends nine seconds after the way out, past the answer due at eight.
    const engine::Ref<Runtime> menu(Runtime::Instance());
    StepSeconds(4);  // the late answer
    EXPECT_TRUE(menu.get()) << "no second reload";
}

TEST_F(WinResultTest, ALevelThatFindsSkinsMarksThemAllFoundAndShowsTheOneToShow) {
    using Rarity = Orvik::Data::SkinRarityData::Rarity;
    using Skin = Orvik::Data::SkinData::ItemID;
    struct Case {
        const char* name;
        int ads;
        Rarity rarity;
        const char* caption;
    };
    const Case cases[] = {
        {"a free common skin is taken at once", 0, Rarity::COMMON, "NEW SKIN"},
        {"an epic skin costs one video", 2, Rarity::EPIC, "EPIC SKIN!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table's own items, so the changes reach the screen; they are made before Open for
        // that reason.
        auto& skins = DB::Instance()->skins()->Items();
        for (auto& skin : skins) {
            if (skin.itemId == Skin::BLACK) {
                skin.adsToUnlock = c.ads;
                skin.rarity = c.rarity;
            }
            // PUNK is due at this win as well but is not to be presented, so it tests finding
            // without showing.
            if (skin.itemId == Skin::PUNK) {
                skin.levelToUnlock = 3;
                skin.showAfterLevelCompletion = false;
            }
        }
        // Level 2 is three of ten levels, so the superpower bar is not full and no unlock panel
        // gets in the way of the skin panel.
        SetSteps({{10, false, Power::LASER_EYES, true}});
        opened = Open(2);
        StepSeconds(4);
        auto* panel = screen->newSkinRootScript.get();
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_TRUE(Save().GetSkinStatus(Skin::BLACK)->found);
        EXPECT_TRUE(Save().GetSkinStatus(Skin::PUNK)->found) << "found, not shown";
        EXPECT_EQ(Label(panel->_captionText.get()), c.caption);
        // The video icon and the button to refuse come only with a skin that costs videos; a free
        // one can just be taken.
        EXPECT_EQ(panel->_getItVideoIcon->gameObject()->activeSelf(), c.ads != 0);
        EXPECT_EQ(panel->_loseItButton->gameObject()->activeSelf(), c.ads != 0);
        EXPECT_EQ(panel->_RT()->anchoredPosition().x, 0);
        ASSERT_TRUE(panel->_getItButton->interactable());
        // One press, and so one video, is enough even for the row whose adsToUnlock is 2.
        panel->_getItButton->Press();
        StepSeconds(1);
        const RuntimeSkinStatus& black = *Save().GetSkinStatus(Skin::BLACK);
        EXPECT_TRUE(black.unlocked);
        EXPECT_TRUE(black.selected);
        EXPECT_FALSE(black.seen) << "new in the skins menu";
        EXPECT_EQ(Save().selectedSkin.Value(), Skin::BLACK);
        // Being found does not unlock a skin; only the one taken is unlocked and selected.
        EXPECT_FALSE(Save().GetSkinStatus(Skin::PUNK)->unlocked);
        StepSeconds(4);
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "back to the main panel";
        EXPECT_EQ(screen->screenRoot->anchoredPosition().x, 0);
        EXPECT_TRUE(screen->_take2xButton->interactable());
        // Leave the save as the next case expects it.
        for (RuntimeSkinStatus& status : Save().skinsStatus.Value())
            if (status.skinId == Skin::BLACK || status.skinId == Skin::PUNK)
                status.found = status.unlocked = false;
        // BLACK has just been locked again, so it must not stay the selected skin.
        Save().SetSelectedSkin(Skin::STANDARD);
    }
}

TEST_F(WinResultTest, NoSkinIsMarkedFoundWhenNoneIsToBeShownAndASkinWithoutAStatusIsSkipped) {
    using Skin = Orvik::Data::SkinData::ItemID;
    // Keeps the superpower bar and its panel out of this win.
    OwnAll();
    // With BLACK held back, no skin is left to present at this win, and then it must not be marked
    // found either.
    for (auto& skin : DB::Instance()->skins()->Items())
        if (skin.itemId == Skin::BLACK) skin.showAfterLevelCompletion = false;
    for (auto& skin : DB::Instance()->skins()->Items())
        if (skin.itemId == Skin::PUNK) skin.levelToUnlock = 3;
    // After the scene's load, which gives every skin of the table a status again.
    opened = Open(2, 3, [] {
        // Removes the status of a skin that is due at this win, so the screen meets a table entry
        // with no match in the save.
        std::erase_if(Save().skinsStatus.Value(),
                      [](const RuntimeSkinStatus& s) { return s.skinId == Skin::PUNK; });
    });
    StepSeconds(3);
    EXPECT_FALSE(screen->newSkinRootScript->gameObject()->activeSelf());
    EXPECT_FALSE(Save().GetSkinStatus(Skin::BLACK)->found);
    // The skip is logged once with the skin's name, and the win goes on.
    EXPECT_EQ(Count("ScreenWinResult: skin PUNK has no saved status; skipped"), 1);
    EXPECT_TRUE(screen->_take2xButton->interactable());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Every button the screen lets a finger press lies on the screen, and only the panel in sight is
// drawn: a fresh player's first win, then a full bar that slides to the unlock panel.
TEST_F(WinResultTest, OnePanelAtATimeIsShownAndEveryLiveButtonIsOnTheScreen) {
    // Gives the names of the buttons that can be pressed but have their centre outside the screen,
    // so a failure lists them. Corners 0 and 2 lie opposite each other, so their mean is the
    // centre. A button that only overhangs an edge passes.
    auto pressable = [this] {
        std::vector<std::string> off;
        for (engine::Button* button : screen->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            if (!button->IsInteractable()) continue;
            const auto corners = engine::RectTransform::Of(*button->gameObject())->GetWorldCorners();
            const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
            if (x < 0 || y < 0 || x > engine::UIScreen::width() || y > engine::UIScreen::height())
                off.push_back(button->gameObject()->name());
        }
        return off;
    };
    opened = Open(0);
    Settle();
    EXPECT_TRUE(screen->screenRoot->gameObject()->activeSelf());
    // Asks about the whole chain of parents, since a panel is also out of sight when a parent is
    // inactive.
    EXPECT_FALSE(screen->unlockRoot->gameObject()->activeInHierarchy()) << "the unlock panel is drawn";
    EXPECT_FALSE(screen->newSkinRootScript->gameObject()->activeInHierarchy());
    EXPECT_TRUE(screen->_noThanksButton->IsInteractable());
    EXPECT_EQ(pressable(), std::vector<std::string>{});

    // A free superpower at level 1: the bar is full on the first win and the panel slides in.
    SetSteps({{1, false, Power::DEBRIS, false}});
    // The first win has already changed the save, so the superpowers, the shown count and the
    // coins go back to those of a fresh player.
    Save().superpowers.SetValue({});
    Save().superpowersShown.SetValue(0);
    Save().Coins.SetValue(0);
    opened = Open(0);
    StepSeconds(10);  // the count-up, the fill, its wait and the slide
    EXPECT_TRUE(screen->unlockRoot->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen->unlockRoot->anchoredPosition().x, 0);
    EXPECT_FALSE(screen->screenRoot->gameObject()->activeSelf()) << "the main panel stays drawn";
    EXPECT_EQ(pressable(), std::vector<std::string>{});
    // The coins started at 0, so the total must be the plain reward, neither doubled nor paid
    // twice.
    EXPECT_EQ(Coins(), DB::Instance()->progression()->GetLevel(0).endLevelReward)
        << "the reward is paid on the way to the panel";
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(WinResultTest, TheWinHidesTheHudComboCounter) {
    FindAllSkins();
    Open(0, 1, [this] {
        // A fatal check inside a lambda leaves only the lambda; the rest of Open still runs.
        ASSERT_NE(manager->comboCounter.get(), nullptr);
        manager->comboCounter->Show();
        // Gives the counter time to appear, so that the win has something to hide.
        StepSeconds(0.4);
    });
    StepSeconds(1);
    // The counter hides by shrinking to nothing, so its scale is read and not its active flag.
    EXPECT_FLOAT_EQ(manager->comboCounter->transform()->localScale().x, 0);
}

}  // namespace
}  // namespace ui_test
