/*
 * Checks which cards the booster screen deals, how taking them is saved, and when the coin card
 * pays. The fixture brings the game scene to the lobby, and each Deal then seeds the random
 * generator, adds a fresh screen and steps once so that it deals. Level, superpower and coins
 * already received are shared through the Inventory and steer the deal, so a test sets them before
 * it calls Deal. The ad SDK is set to report videos as watched, and its answer takes some frames
 * to come.
 */
#include "game/ui/results/screen_booster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/math/random.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_boosters.h"
#include "game/data/table_progression.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "platform/ads/ad_sdk.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Data::BoosterData;
using Orvik::Data::DB;
using Orvik::UI::ScreenBooster;
using BoosterID = BoosterData::ItemID;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// A fresh booster screen in the game scene's lobby: it deals when it first runs.
class ScreenBoosterTest : public UIFixture {
protected:
    ScreenBoosterTest() {
        AnalyticsAggregator::Instance();
        StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 20);
        // Tutorial state and completion are written before the load, so that the scene starts from
        // them; 4 is the level the tests below refer to.
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
        Save().SetCompletion(4, 0, 0);
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        // Throwing from the constructor keeps the test body from running without a scene.
        if (!Runtime::Instance()) throw std::runtime_error("the game scene did not load");
        platform::AdSdk::Instance().settings.showOutcome = ShowOutcome::Watched;
    }

    // Seeding right before the screen is made lets a failing deal be repeated from its seed. The
    // one Step is the screen's first run, in which it deals, so boostTypes can be read on return.
    ScreenBooster* Deal(int seed) {
        engine::Random::InitState(seed);
        auto* screen = AddTemplate<ScreenBooster>("templates/ui/screen_booster");
        Step();
        return screen;
    }
    // A set drops duplicates, so a size of 3 proves that the three cards differ.
    static std::set<BoosterID> Dealt(const ScreenBooster* screen) {
        return {screen->boostTypes.begin(), screen->boostTypes.end()};
    }
    static int Level(BoosterID id) { return Save().boosterStatus.Value().GetItem(id)->level; }
    static Inventory& Save() { return *Inventory::Instance(); }
};

TEST_F(ScreenBoosterTest,
       DealsThreeDistinctCardsLeavingOutTheCoinCardWhereTakenAndTheFillWithoutASuperpower) {
    Save().selectedSuperpower.SetValue(Inventory::SuperpowerID::NONE);
    auto& status = Save().boosterStatus.Value();
    // Level 4 is the one the fixture left current, so the coin card counts as already taken here.
    // The status is edited in place, with no SetValue, so Save is called by hand.
    status.receivedCoinsOnLvls = {4};
    Save().boosterStatus.Save();
    for (int seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        const ScreenBooster* screen = Deal(seed);
        const std::set<BoosterID> dealt = Dealt(screen);
        EXPECT_EQ(dealt.size(), 3u);
        EXPECT_FALSE(dealt.contains(BoosterID::REWARD));
        EXPECT_FALSE(dealt.contains(BoosterID::SUPERPOWER_FILL));
        EXPECT_FALSE(dealt.contains(BoosterID::NONE));
    }
    // On another level, with a superpower, every card can come.
    Save().SetCompletion(5, 0, 0);
    Save().selectedSuperpower.SetValue(Inventory::SuperpowerID::DEBRIS);
    std::set<BoosterID> seen;
    // One deal shows just three cards, so the cards are gathered over thirty seeds before looking
    // for the two that were held back above.
    for (int seed = 0; seed < 30; ++seed)
        for (BoosterID id : Dealt(Deal(seed))) seen.insert(id);
    EXPECT_TRUE(seen.contains(BoosterID::REWARD));
    EXPECT_TRUE(seen.contains(BoosterID::SUPERPOWER_FILL));
}

TEST_F(ScreenBoosterTest, TakesAreSavedAtLevelsOneTwoAndThreeAndTheScreenEndsByItself) {
    Save().selectedSuperpower.SetValue(Inventory::SuperpowerID::DEBRIS);
    ScreenBooster* screen = Deal(3);
    int exits = 0;
    // An extra listener on the exit button also counts an exit the screen makes by itself, as the
    // last check needs.
    screen->NoThanks->onClick.AddListener([&exits] { ++exits; });
    const auto types = screen->boostTypes;
    EXPECT_EQ(screen->tier, "Common");

    screen->boosterCards[0]->button->Press();
    // The first take needs no video. It hides the title and brings up the exit and the video
    // buttons of the cards not yet taken.
    EXPECT_EQ(Level(types[0]), 1);
    EXPECT_EQ(screen->boostLevel[1], 1);
    EXPECT_FALSE(screen->TitleObject->activeSelf());
    EXPECT_TRUE(screen->NoThanks->gameObject()->activeSelf());
    EXPECT_TRUE(screen->adsButtons[1]->gameObject()->activeSelf());
    EXPECT_FALSE(screen->adsButtons[0]->gameObject()->activeSelf());
    EXPECT_TRUE(screen->checkMarkObjects[0]->activeSelf());
    screen->boosterCards[0]->button->Press();
    EXPECT_EQ(screen->clickedCount, 1) << "a taken card does nothing";

    screen->adsButtons[1]->Press();
    EXPECT_EQ(screen->tier, "Rare");
    // The tier moves on at the press, but the level is saved once the video has been answered,
    // some frames later.
    Step(3);
    EXPECT_EQ(Level(types[1]), 2);
    screen->boosterCards[2]->button->Press();  // the card itself asks for the video too
    EXPECT_EQ(screen->tier, "Epic");
    Step(3);
    // The level follows the order of taking and not the kind of card: first 1, second 2, third 3.
    EXPECT_EQ(Level(types[2]), 3);
    // With all three taken the screen still waits; the exit comes within the next 1.1 seconds
    // without a press.
    EXPECT_EQ(exits, 0);
    StepSeconds(1.1);
    EXPECT_EQ(exits, 1);
}

TEST_F(ScreenBoosterTest, TheCoinCardPaysItsShareOfTheLevelRewardOnceAtTheExit) {
    DB::Instance()->progression()->GetLevel(4).endLevelReward = 40;
    auto& reward = DB::Instance()->boosters()->GetItem(BoosterID::REWARD);
    // The index is the booster level and the value a percentage of the level's reward of 40: level
    // 1 gives 40 * 150 / 100 = 60, and level 2, with a value of 0, gives the full 40.
    reward.progression = {0, 150, 0, 200};
    ScreenBooster* screen = Deal(0);
    EXPECT_EQ(screen->GetBoostersCoinsReward(1), 60) << "150 % of 40";
    EXPECT_EQ(screen->GetBoostersCoinsReward(2), 40) << "a value of 0 gives the whole reward";

    // Deal until the coin card comes.
    int coin = -1;
    // Stops at the first deal that holds the coin card, so `screen` and `coin` belong together
    // afterwards.
    for (int seed = 0; coin < 0 && seed < 40; ++seed) {
        screen = Deal(seed);
        for (int i = 0; i < 3; ++i)
            if (screen->boostTypes[i] == BoosterID::REWARD) coin = i;
    }
    // Fatal, because `coin` is an index from here on.
    ASSERT_GE(coin, 0);
    EXPECT_EQ(screen->moneyText->GetValue(), 60);
    Save().Coins.SetValue(500);
    screen->boosterCards[coin]->button->Press();
    EXPECT_EQ(screen->addCoins, 60);
    // The level is noted at the take, though the money is still pending in addCoins.
    EXPECT_EQ(Save().boosterStatus.Value().receivedCoinsOnLvls, std::vector<int>{4});
    EXPECT_EQ(Save().Coins.Value(), 500) << "paid at the exit";
    screen->NoThanks->Press();
    EXPECT_EQ(Save().Coins.Value(), 560);
    // Paying empties addCoins, so the second press adds nothing to 500 + 60.
    EXPECT_EQ(screen->addCoins, 0);
    screen->NoThanks->Press();
    EXPECT_EQ(Save().Coins.Value(), 560);
}

// The card pool is checked when the screen's data is read.
TEST_F(ScreenBoosterTest, APoolOfTooFewCardsFailsTheLoadNamingTheField) {
    // Four cards are listed, but REWARD and SUPERPOWER_FILL can both be left out of a deal, which
    // leaves two cards for three places.
    Write("templates/ui/screen_booster_small.json", R"({"type": "GameObject", "name": "S", "components": [
        {"type": "ScreenBooster", "boosterSettings": [{"boosterType": "REWARD"}, {"boosterType": "SHIELD"},
                                                      {"boosterType": "SUPERPOWER_FILL"}, {"boosterType": "ABILITY"}],
         "spriteBoosterBackgroundImages": ["a", "b", "c"],
         "boosterBackgroundMiniImagesColor": [[0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1]],
         "textTitleBoosterColor": [[0, 0, 0, 1], [0, 0, 0, 1], [0, 0, 0, 1]],
         "textPercentBoosterColor": [[0, 0, 0, 1], [0, 0, 0, 1]]}]})");
    try {
        engine::Assets::Load<engine::GameObject>("templates/ui/screen_booster_small");
        ADD_FAILURE() << "the screen loaded";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("boosterSettings"), std::string::npos) << what;
        EXPECT_NE(what.find("screen_booster_small"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace ui_test
