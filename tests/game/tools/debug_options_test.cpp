#include "game/tools/debug_options.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/engine_types.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/abilities/passive/ability_damage.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/character.h"
#include "game/core/game_types.h"
#include "game/core/runtime.h"
#include "game/flow/cutscene.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"
#include "game/ui/hud/screen_controls.h"
#include "platform/debug/debug_console.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/core/game_fixture.h"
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

// The game's data in a temporary root, where a test names the build's environment; the menu
// scene's level stops in its lobby.
class CheatOptionsTest : public GameFixture {
protected:
    void Profile(const std::string& name) { Write("resources/CurrentEnvironmentProfile.txt", name + "\n"); }
    // The menu scene with its level waiting in the lobby for Play.
    Orvik::RuntimeFlow::Location* Lobby() {
        Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
        engine::SceneManager::LoadScene("Menu");
        Step();
        auto* location = Runtime::Instance()->CurrentLocation();
        auto* lobby = location->GetNode<Orvik::RuntimeFlow::Cutscene>();
        EXPECT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 600));
        return location;
    }
};

TEST_F(CheatOptionsTest, CheatsNeedABuildWithAssertionsOrADebugProfile) {
    const struct {
        bool assertions;
        const char* profile;  // nullptr: no profile resource
        bool allowed;
    } cases[] = {
        {true, "GENERAL_PRODUCTION", true},
        {false, "GENERAL_DEBUG", true},
        {false, "CHINESE_DEBUG", true},
        {false, "GENERAL_PRODUCTION", false},
        {false, "CHINESE_PRODUCTION", false},
        {false, "NONE", false},
        {false, nullptr, false},
        {false, "general_debug", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile ? c.profile : "no profile") +
                     (c.assertions ? ", assertions" : ""));
        DebugOptions::assertionsBuild = c.assertions;
        if (c.profile)
            Profile(c.profile);
        else
            std::filesystem::remove(root / "resources/CurrentEnvironmentProfile.txt");
        EXPECT_EQ(DebugOptions::CheatsAllowed(), c.allowed);
    }
    EXPECT_TRUE(engine::Log::Contains("DebugOptions: resources/CurrentEnvironmentProfile.txt"))
        << "a name of no environment is an error, and no cheats";
}

TEST_F(CheatOptionsTest, AProductionBuildOffersNoGivesNorScreensOnDemand) {
    DebugOptions::assertionsBuild = false;
    Profile("GENERAL_PRODUCTION");
    engine::SceneManager::LoadScene("Menu");
    Step();
    for (const char* name : {"Give ability VAMPIRE", "Give superpower GAUNTLET", "UI composition META_MAIN",
                             "UI popup POPUP_NO_ENERGY"})
        EXPECT_EQ(platform::DebugConsole::Find(name), nullptr) << name;

    Profile("GENERAL_DEBUG");
    engine::SceneManager::LoadScene("Menu");
    Step();
    for (const char* name : {"Give ability VAMPIRE", "Give ability FOOTWORK", "Give superpower GAUNTLET",
                             "UI composition META_MAIN", "UI popup POPUP_NO_ENERGY"})
        EXPECT_NE(platform::DebugConsole::Find(name), nullptr) << name;
    EXPECT_EQ(platform::DebugConsole::Find("Give ability HAND_OF_GOD"), nullptr)
        << "a superpower is given as one";
    EXPECT_EQ(platform::DebugConsole::Find("Give ability NONE"), nullptr);
    EXPECT_EQ(platform::DebugConsole::Find("Give superpower NONE"), nullptr);
    EXPECT_EQ(platform::DebugConsole::Find("Give ability VAMPIRE")->category, "Test");
}

TEST_F(CheatOptionsTest, AGivenAbilityWaitsForTheLoadoutAndAfterItJoinsTheHeroAtOnce) {
    using Orvik::RuntimeFlow::AbilityShieldStealthy;
    Orvik::RuntimeFlow::Location* location = Lobby();
    Orvik::RuntimeFlow::Character* hero = location->Character();
    ASSERT_NE(hero, nullptr);

    ASSERT_TRUE(platform::DebugConsole::Press("Give ability SHIELD_STEALTHY"));
    EXPECT_TRUE(engine::Log::Contains("Test: give SHIELD_STEALTHY"));
    EXPECT_EQ(engine::Prefs::GetString("SELECTED_ABILITY"), R"({"m_Value":36})");
    EXPECT_TRUE(Inventory::Instance()->AbilityUnlocked(Inventory::AbilityID::SHIELD_STEALTHY));
    EXPECT_EQ(hero->HasAbility<AbilityShieldStealthy>(), nullptr) << "the lobby's hero has no loadout yet";

    Runtime::Instance()->Play();
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const auto& held : hero->Abilities())
                if (held->abilityID == Inventory::AbilityID::COMBO_COUNTER) return true;
            return false;
        },
        300));
    EXPECT_NE(hero->HasAbility<AbilityShieldStealthy>(), nullptr) << "the loadout takes the selection";

    ASSERT_TRUE(platform::DebugConsole::Press("Give ability DAMAGE"));
    EXPECT_NE(hero->HasAbility<Orvik::RuntimeFlow::AbilityDamage>(), nullptr) << "added live";
    EXPECT_EQ(Inventory::Instance()->selectedAbility.Value(), Inventory::AbilityID::DAMAGE);
}

TEST_F(CheatOptionsTest, AGivenSuperpowerIsSelectedWithAFullMeterNowAndInTheNextLevel) {
    Orvik::RuntimeFlow::Location* location = Lobby();
    ASSERT_TRUE(platform::DebugConsole::Press("Give superpower GAUNTLET"));
    EXPECT_TRUE(engine::Log::Contains("Test: give GAUNTLET"));
    Inventory& inventory = *Inventory::Instance();
    EXPECT_EQ(inventory.selectedSuperpower.Value(), Inventory::SuperpowerID::GAUNTLET);
    EXPECT_TRUE(inventory.SuperpowerUnlocked(Inventory::SuperpowerID::GAUNTLET));
    EXPECT_FLOAT_EQ(inventory.completion.Value().superPunchFill, 1);
    EXPECT_NE(engine::Prefs::GetString("COMPLETION").find(R"("superPunchFill":1)"), std::string::npos)
        << engine::Prefs::GetString("COMPLETION");
    auto* meter = location->Character()->superPunchMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->fill, 1);
    Step(120);
    EXPECT_FLOAT_EQ(meter->fill, 1) << "a full meter does not drain";
}

}  // namespace
