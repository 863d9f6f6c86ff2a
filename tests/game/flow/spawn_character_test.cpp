/*
 * Checks how the hero arrives in a level: pose, camera, landing effect, first-visit celebration,
 * ground height and input state. The fixture writes its own location graph and data tables before
 * the game scene is loaded, so that the scene starts from them. Most tests then set the save, load
 * the scene and step until the "landed" probe, placed behind the landing node, has been reached.
 * Save state carries over between several loads within one test, and some case tables rely on
 * that. Two tests instead expect faulty graphs or data to be refused on loading.
 */
#include "game/flow/spawn_character.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/prefs/prefs.h"
#include "game/combat/character.h"
#include "game/combat/fx_item.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/flow/landing_character.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::SpawnCharacter;
using ItemID = Orvik::Data::LocationData::ItemID;
using FTUEState = Inventory::FTUEState;

// The launch, then the landing of the game's hero, then a probe on "Out".
const char* kSpawnGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "launch", "type": "LaunchLocation"},
              {"id": "spawn", "type": "SpawnCharacter", "character": "@templates/hero", "fxOffset": 0.2},
              {"id": "landed", "type": "TestFlowProbe"}],
    "connections": [{"from": "launch", "output": "Launch", "to": "spawn", "input": "In"},
                    {"from": "spawn", "output": "Out", "to": "landed", "input": "In"}]})";

// Street and Docks celebrate a first visit, and so would the bonus Vault by its data; each has one
// spawn position. Levels: Street, the bonus level in the Vault, Docks.
class SpawnCharacterTest : public LevelGraphFixture {
protected:
    // Graph and tables must be in place before a test calls LoadMenu(). The three locations share
    // one graph and one world and differ in spawn x: 6, 8 and 12. All carry the same celebration
    // data, so whether a celebration runs has to come from the save and the kind of level, not
    // from missing data.
    SpawnCharacterTest() {
        Write("graphs/location.json", kSpawnGraph);
        const std::string celebration =
            R"("leftCelebrationVfx": {"vfxType": "SkinRegular", "offset": [1, 2, 0]},
             "rightCelebrationVfx": {"vfxType": "SkinRare", "offset": [1, 2, 0]}, "celebrationVfxTime": 1.5)";
        WriteData(R"([
            {"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/location_1",
             "positionsCharacter": [6], )" +
                      celebration + R"(},
            {"itemId": "LOCATION_2", "so": "@graphs/location", "world": "@templates/worlds/location_1",
             "positionsCharacter": [8], )" +
                      celebration + R"(},
            {"itemId": "BONUS_LOCATION_0", "so": "@graphs/location", "world": "@templates/worlds/location_1",
             "positionsCharacter": [12], )" +
                      celebration + R"(}])",
                  R"([
            {"type": "Normal", "levelIndex": 0, "location": 0},
            {"type": "Bonus", "levelIndex": 1, "location": 0, "bonusContainer": {"location": "BONUS_LOCATION_0"}},
            {"type": "Normal", "levelIndex": 2, "location": 1}])");
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
    }
    // Starts the game scene on that level and steps until the landing has led on.
    Location* Land(int level) {
        // The level is changed in place and then saved, before the scene is loaded and picks its
        // location by it. Level 0 leads to LOCATION_1, level 1 to the bonus location and level 2
        // to LOCATION_2.
        Inventory::Instance()->completion.Value().level = level;
        Inventory::Instance()->completion.Save();
        // Taken before the load, so a probe's arrival time minus this value covers the whole way
        // from loading to the end of the landing.
        loaded = engine::Time::time();
        Location* location = LoadMenu()->CurrentLocation();
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a pointer. The limit of 300 frames leaves room for a landing with
        // its celebration, about 0.35 + 1.5 = 1.85 seconds.
        EXPECT_TRUE(StepUntil([&] { return !Probe(*location, "landed").arrivals.empty(); }, 300));
        return location;
    }
    // Matches part of the object's name, so an effect is counted even when its name has more text
    // around the one given.
    static int ActiveEffects(const std::string& name) {
        int count = 0;
        for (auto* item : engine::FindObjectsOfType<Orvik::FX::FXItem>())
            if (item->gameObject()->name().find(name) != std::string::npos) ++count;
        return count;
    }

    double loaded = 0;  // game time at the last Land
};

// Each case loads the scene again under another tutorial state. The first must leave the hero with
// the in-game animator and the fight's framing, the second with the main menu animator and the
// lobby's. Position, health, camera target and the closed input are the same for both.
TEST_F(SpawnCharacterTest, TheFirstSessionFightsWhereItStandsLaterOnesLandInTheLobbyPose) {
    const struct {
        FTUEState state;
        bool firstTutorial;
        bool lobby;
    } cases[] = {{FTUEState::FIRST_SESSION, false, false}, {FTUEState::NONE, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lobby ? "lobby" : "first session");
        // Both tutorial values are set in each case, because the save outlives the reload and
        // would otherwise bring over the previous case's state.
        Inventory::Instance()->ftueState.SetValue(c.state);
        Inventory::Instance()->ftueStages.Value().firstTutorial = c.firstTutorial;
        Inventory::Instance()->ftueStages.Save();
        Location* location = Land(0);
        Character* hero = location->Character();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->Animator()->runtimeAnimatorController(),
                  c.lobby ? hero->characterMainMenuAnimator.get() : hero->characterIngameAnimator.get());
        EXPECT_FLOAT_EQ(hero->transform()->position().x, 6);
        EXPECT_TRUE(hero->IsLanding());
        EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), hero->Health().Value());

        Eye* eye = Eye::Instance();
        ASSERT_NE(eye->Proxy(), nullptr) << "the lobby or the fight gives the camera back";
        EXPECT_EQ(eye->Target(), hero->transform());
        const engine::Vector3 proxy = eye->Proxy()->position();
        EXPECT_FLOAT_EQ(proxy.x, 6);
        // The fight's framing without the shake that may be running when the level is placed.
        const engine::Vector3 framed = engine::Vector3(6, 0, 1) + eye->_offset + eye->additionalOffset;
        // The lobby replaces the camera's height and depth with its own two values. The x stays at
        // the hero's 6 in both cases and is checked above.
        EXPECT_FLOAT_EQ(proxy.y, c.lobby ? eye->lobbyYOffset : framed.y);
        EXPECT_FLOAT_EQ(proxy.z, c.lobby ? eye->lobbyZOffset : framed.z);
        EXPECT_FALSE(location->Runtime()->inputEnabled);
        EXPECT_TRUE(location->Runtime()->IsMuteRuntimeSound());
    }
}

// With fxOffset 0.2 and a move of 0.35 seconds the effect is due about 0.15 seconds into the fall.
// Land() would step past that moment, so the scene is loaded directly and stepped until the effect
// appears.
TEST_F(SpawnCharacterTest, TheLandingEffectStartsFxOffsetBeforeTheMoveEnds) {
    Inventory::Instance()->ftueState.SetValue(FTUEState::NONE);
    LoadMenu();
    ASSERT_TRUE(StepUntil([] { return ActiveEffects("HeroLanding") > 0; }, 120));
    Character* hero = Runtime::Instance()->CurrentLocation()->Character();
    ASSERT_NE(hero, nullptr);
    // IsLanding() is false during the fall and turns true once the hero has reached the ground.
    EXPECT_FALSE(hero->IsLanding()) << "still falling";
    EXPECT_GT(hero->transform()->position().y, 0);
    ASSERT_TRUE(StepUntil([&] { return hero->IsLanding(); }, 60));
    EXPECT_FLOAT_EQ(hero->transform()->position().y, 0);
}

// The cases run on one save and build on each other: the third moves lastUnlockedLocation from
// LOCATION_1 to LOCATION_2, and that is why the fourth, at the same level, no longer celebrates.
// The bonus level must leave the value alone.
TEST_F(SpawnCharacterTest, AFirstVisitCelebratesOnceAndTheBonusLocationNever) {
    const struct {
        int level;
        bool celebrates;
        ItemID lastUnlocked;
    } cases[] = {
        {0, false, ItemID::LOCATION_1},  // the save starts there
        {1, false, ItemID::LOCATION_1},  // the bonus Vault, celebration data or not
        {2, true, ItemID::LOCATION_2},
        {2, false, ItemID::LOCATION_2},  // once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Location* location = Land(c.level);
        const auto& landed = Probe(*location, "landed").arrivals.front();
        EXPECT_EQ(ActiveEffects("SkinRegular"), c.celebrates ? 1 : 0);
        EXPECT_EQ(ActiveEffects("SkinRare"), c.celebrates ? 1 : 0);
        // A plain landing stays well under the 1.5-second limit used below, while one with a
        // celebration takes about 1.85 seconds and passes it.
        EXPECT_EQ(Inventory::Instance()->completion.Value().lastUnlockedLocation, c.lastUnlocked);
        // The landing takes its 0.35 s, the celebration its own time on top.
        EXPECT_EQ(landed.time - loaded > 1.5, c.celebrates);
    }
    // The value must reach the stored preferences too, where LOCATION_2 is written as the number
    // 1.
    EXPECT_NE(engine::Prefs::GetString("COMPLETION").find(R"("lastUnlockedLocation":1)"), std::string::npos)
        << engine::Prefs::GetString("COMPLETION");
}

TEST_F(SpawnCharacterTest, ASpawnOnASpanBorderLandsOnStreetLevel) {
    Inventory::Instance()->ftueState.SetValue(FTUEState::NONE);
    Location* location = LoadMenu()->CurrentLocation();
    // A raised span begins exactly at the spawn x: no span lies under it.
    auto raised = std::make_shared<World::VerticalDomain>();
    raised->IsGround = false;
    raised->leftBound = 6;
    raised->height = 2;
    // Put back each frame: the street rebuilds its profile from its chunks as the camera moves.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition also does work: it overwrites the street's profile each time it is
            // asked, before it looks at the probe. Setting the profile once before the stepping
            // would not last until the landing.
            location->World()->_verticalDomains = {World::DefaultDomain(), raised};
            return !Probe(*location, "landed").arrivals.empty();
        },
        120));
    auto* spawn = location->GetNode<SpawnCharacter>();
    // Null is the expected result for a spawn on the border. The hero must still come down at
    // height 0 and count as standing on the ground.
    EXPECT_EQ(spawn->actualVerticalDomain, nullptr);
    EXPECT_FLOAT_EQ(location->Character()->transform()->position().y, 0);
    EXPECT_TRUE(location->Character()->OnGround);
}

// Both landing nodes are written without a "character" entry, and the load itself has to report
// it, before any flow runs. The file is written with its extension but loaded by the path without
// it.
TEST_F(SpawnCharacterTest, ALandingNodeWithoutAHeroTemplateFailsTheGraphLoad) {
    for (const char* type : {"SpawnCharacter", "LandingCharacter"}) {
        SCOPED_TRACE(type);
        const std::string path = std::string("graphs/") + type;
        Write(path + ".json", std::string(R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "spawn", "type": ")") +
                                  type + R"("}]})");
        EXPECT_NE(LoadError(path).find("no character template"), std::string::npos) << LoadError(path);
    }
}

// The data set on its own, before anything has read it.
class SpawnPositionsDataTest : public GameFixture {};

TEST_F(SpawnPositionsDataTest, ALocationWithoutSpawnPositionsIsRefusedWhenTheTablesLoad) {
    // Written before the first call of DB::Instance(), which reads the tables and throws on the
    // empty list.
    WriteData(R"([{"itemId": "LOCATION_1", "so": "@graphs/location", "positionsCharacter": []}])",
              R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
    try {
        Orvik::Data::DB::Instance();
        FAIL() << "loaded";
    } catch (const std::exception& e) {
        // The message has to lead to the faulty entry: its index in the items, its id and the
        // field.
        EXPECT_NE(std::string(e.what()).find("items[0] (LOCATION_1): positionsCharacter is empty"),
                  std::string::npos)
            << e.what();
    }
}

// This node takes its landing point from the graph, so the hero stands at x 3 and not at the
// location's 6. Unlike SpawnCharacter, which leaves the runtime's input closed, it must end with
// both the UI's and the runtime's input open.
TEST_F(SpawnCharacterTest, TheOlderLandingHandsTheFightOverWithBothInputGatesOpen) {
    Runtime* runtime = LoadMenu();
    Location* location =
        StartGraph(*runtime, "landing", R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "launch", "type": "LaunchLocation"},
                  {"id": "landing", "type": "LandingCharacter", "character": "@templates/hero", "point": [3, 0]},
                  {"id": "landed", "type": "TestFlowProbe"}],
        "connections": [{"from": "launch", "output": "Launch", "to": "landing", "input": "In"},
                        {"from": "landing", "output": "Out", "to": "landed", "input": "In"}]})");
    ASSERT_TRUE(StepUntil([&] { return !Probe(*location, "landed").arrivals.empty(); }, 120));
    // One more frame runs after the flow has reached the probe, and the input gates are read after
    // it.
    Step();
    ASSERT_NE(location->Character(), nullptr);
    EXPECT_FLOAT_EQ(location->Character()->transform()->position().x, 3);
    EXPECT_TRUE(Orvik::UI::UIManager::Instance()->inputAllowed);
    EXPECT_TRUE(location->Runtime()->inputEnabled);
}

}  // namespace
