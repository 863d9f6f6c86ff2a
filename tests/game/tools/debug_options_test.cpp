#include "game/tools/debug_options.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/engine_types.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/game_types.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "game/ui/hud/screen_controls.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Purchasing::ShopManager;

class DebugOptionsTest : public AppFixture {
protected:
    DebugOptionsTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }
};

TEST_F(DebugOptionsTest, StoppingTheTimeScaleTweenLeavesTheScaleAtOneAndTheTweenUnfinished) {
    engine::Time::SetTimeScale(0.3f);
    DebugOptions::StopTimeScaleTween();  // no hero controls, as in the loading scene
    EXPECT_EQ(engine::Time::timeScale(), 1);

    auto* controls = MakeObject("controls")->AddComponent<Orvik::UI::ScreenControls>();
    auto scale = std::make_shared<float>(0.2f);
    bool completed = false;
    controls->timeTween = engine::Tweens::To([scale] { return *scale; },
                                             [scale](float v) {
                                                 *scale = v;
                                                 engine::Time::SetTimeScale(v);
                                             },
                                             1.0f, 0.5f, controls)
                              .SetUpdate(true)
                              .OnComplete([&] { completed = true; });
    Step(3);
    ASSERT_LT(engine::Time::timeScale(), 1);
    DebugOptions::StopTimeScaleTween();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(controls->timeTween.IsActive());
    Step(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(DebugOptionsTest, AfterTheDropTheServicesAreNewAndReadTheStoreAfresh) {
    engine::SceneManager::Register("Loading", [](engine::Scene) {});
    engine::Ref<Inventory> save = Inventory::Instance();
    save->Coins.SetValue(50);
    engine::Ref<AnalyticsAggregator> aggregator = AnalyticsAggregator::Instance();
    engine::Ref<ShopManager> shop = ShopManager::Instance();
    platform::PublisherSdk::Instance().Initialize();

    engine::Prefs::DeleteAll();
    DebugOptions::DestroyPersistentObjects();
    EXPECT_FALSE(platform::PublisherSdk::Instance().IsInitialized()) << "it starts from nothing next time";
    engine::SceneManager::LoadScene("Loading");
    Step();
    EXPECT_FALSE(save || aggregator || shop) << "gone at the end of the frame";
    EXPECT_NE(Inventory::Instance(), nullptr);
    EXPECT_EQ(Inventory::Instance()->Coins.Value(), 0);
}

}  // namespace
