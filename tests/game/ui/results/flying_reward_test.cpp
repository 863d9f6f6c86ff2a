#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/scene_manager.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/bundle_purchase_object.h"
#include "game/ui/coins_counter.h"
#include "game/ui/results/over_ui_object.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::UI::CoinOverUIObject;
using Orvik::UI::CoinsCounter;
using Orvik::UI::TokenOverUIObject;
using Orvik::UI::WidgetGameOverUI;

// The game scene in its lobby; rewards fly from the coins counter itself.
class FlyingRewardTest : public UIFixture {
protected:
    FlyingRewardTest() {
        AnalyticsAggregator::Instance();
        StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 20);
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
        Save().Coins.SetValue(1000);
        Save().Tokens.SetValue(5);
        Load();
    }

    void Load() {
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        runtime = Runtime::Instance();
        manager = UIManager::Instance();
        if (!runtime || !manager) throw std::runtime_error("the game scene did not load");
        widget = manager->GetScreen<WidgetGameOverUI>();
        if (!widget) throw std::runtime_error("the game scene has no game-over widget");
    }
    engine::GameObject* Source() { return manager->GetScreen<CoinsCounter>()->gameObject(); }

    template <class T>
    std::vector<int> Values() {
        std::vector<int> values;
        // Flights in progress stand under the game state; landed ones are back in the pool.
        for (T* flying : runtime->GetComponentsInChildren<T>(true)) values.push_back(flying->itemValue);
        return values;
    }

    static Inventory& Save() { return *Inventory::Instance(); }

    Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    WidgetGameOverUI* widget = nullptr;
};

TEST_F(FlyingRewardTest, SharesAddUpToTheAmountWhichIsParkedUntilEachShareLands) {
    widget->PlayGetCoinsAnimation(runtime->transform(), Source(), 50, 1234, 2);
    std::vector<int> values = Values<CoinOverUIObject>();
    ASSERT_EQ(values.size(), 50u);
    EXPECT_EQ(std::count(values.begin(), values.end(), 24), 49);
    EXPECT_EQ(std::count(values.begin(), values.end(), 58), 1);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 1234);
    EXPECT_EQ(Save().Coins.Value(), 1000);

    // A count above the value: the last object carries it all.
    widget->PlayGetTokensAnimation(runtime->transform(), Source(), 5, 3, 2);
    values = Values<TokenOverUIObject>();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(std::count(values.begin(), values.end(), 0), 4);
    EXPECT_EQ(std::count(values.begin(), values.end(), 3), 1);

    StepSeconds(0.5);
    EXPECT_EQ(Save().Coins.Value(), 1000) << "nothing lands before its flight time";
    StepSeconds(2);
    EXPECT_EQ(Save().Coins.Value(), 2234);
    EXPECT_EQ(Save().Tokens.Value(), 8);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 0);
    EXPECT_EQ(Save().TokensInFlight.Value(), 0);
}

TEST_F(FlyingRewardTest, AReloadMidFlightLosesNothingAndNoObjectsCreditAtOnce) {
    widget->PlayGetCoinsAnimation(runtime->transform(), Source(), 10, 500, 2);
    StepSeconds(0.5);
    ASSERT_EQ(Save().Coins.Value(), 1000);
    Load();  // the flights go with the old scene; the new one settles what they carried
    EXPECT_EQ(Save().Coins.Value(), 1500);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 0);
    StepSeconds(2);
    EXPECT_EQ(Save().Coins.Value(), 1500) << "settled once";

    // Parked by a run cut short, settled at the next start of the save.
    Save().TokensInFlight.SetValue(7);
    Save().SettleInFlight();
    EXPECT_EQ(Save().Tokens.Value(), 12);
    EXPECT_EQ(Save().TokensInFlight.Value(), 0);

    // Nothing to fly with: credited at once.
    widget->PlayGetCoinsAnimation(runtime->transform(), Source(), 0, 40, 2);
    widget->PlayGetTokensAnimation(runtime->transform(), Source(), -3, 2, 2);
    EXPECT_EQ(Save().Coins.Value(), 1540);
    EXPECT_EQ(Save().Tokens.Value(), 14);

    // Show-only (a purchase the store credits itself): it flies, parks and credits nothing.
    widget->PlayGetCoinsAnimation(runtime->transform(), Source(), 10, 500, 2, false);
    widget->PlayGetTokensAnimation(runtime->transform(), Source(), 0, 9, 2, false);
    EXPECT_EQ(Values<CoinOverUIObject>().size(), 10u);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 0);
    StepSeconds(2);
    EXPECT_EQ(Save().Coins.Value(), 1540);
    EXPECT_EQ(Save().Tokens.Value(), 14);
}

TEST_F(FlyingRewardTest, AShowOnlyFlightCreditsNothingOnAnyRoad) {
    // A bundle's flight after its purchase: the store manager has credited the amounts already.
    auto* bundle = Orvik::Data::DB::Instance()->purchases()->GetBundlePurchaseObject(
        Orvik::Data::PurchaseKey::HERO1_BUNDLE);
    ASSERT_TRUE(bundle);
    bundle->coinsRoot = Source();
    bundle->tokensRoot = Source();
    bundle->ApplyPurchaseEffect();
    bundle->coinsRoot = nullptr;
    bundle->tokensRoot = nullptr;
    EXPECT_EQ(Values<CoinOverUIObject>().size(), 50u);
    EXPECT_EQ(Values<TokenOverUIObject>().size(), 30u);
    EXPECT_EQ(Save().CoinsInFlight.Value(), 0);
    EXPECT_EQ(Save().TokensInFlight.Value(), 0);
    // Nothing to fly with credits nothing either.
    widget->PlayGetCoinsAnimation(runtime->transform(), Source(), 0, 40, 2, false);
    StepSeconds(2.5);
    EXPECT_EQ(Save().Coins.Value(), 1000);
    EXPECT_EQ(Save().Tokens.Value(), 5);
}

}  // namespace
}  // namespace ui_test
