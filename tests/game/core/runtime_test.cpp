/*
 * Drives the scene's Runtime through real scene loads and stepped frames, then reads back what it
 * chose and announced. The usual path is to save a completion or replace the data, call LoadMenu,
 * and inspect the level, location and graph the Runtime took from them. Data and completion must
 * therefore be in place before the load. The later tests act on the running instance instead,
 * covering Play, pausing, time scales, fog, counters, coins and the shader colour globals.
 * Inventory, TimeManager and the shader globals are reached outside the Runtime, so a test can set
 * them before the scene exists.
 */
#include "game/core/runtime.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/animation_curve.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "game/combat/drop.h"
#include "game/core/utility/time_manager.h"
#include "game/data/level_script.h"
#include "game/flow/cutscene.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::SceneManager;
using Orvik::Data::LocationData;
using ItemID = LocationData::ItemID;

class RuntimeTest : public GameFixture {
protected:
    // The standard tables are written before a test body runs. A test that needs other data
    // overwrites them with Write or WriteData, and has to do so before LoadMenu.
    RuntimeTest() { WriteStandardData(); }

    // Changes the saved value in place and then writes it out, which is a separate step. A Runtime
    // that is already running keeps its level; the new completion counts from the next LoadMenu.
    static void SetCompletion(int level) {
        Inventory::Instance()->completion.Value().level = level;
        Inventory::Instance()->completion.Save();
    }
    // Loads the game scene (again) and lets its Runtime start.
    Runtime* LoadMenu() {
        // The load is carried out by the next frame, so the Step has to come before Instance() is
        // asked. A Runtime pointer from an earlier LoadMenu is dead after this.
        SceneManager::LoadScene("Menu");
        Step();
        return Runtime::Instance();
    }
};

// The list holds three levels, so the level is the remainder of the completion and the pass is the
// quotient: completion 7 gives 7 % 3 = 1, the bonus level, and 7 / 3 = 2 for GamePlus. A normal
// level's location number is a position in the location list, which is why position 1 is
// LOCATION_1 and position 0 is LOCATION_2.
TEST_F(RuntimeTest, NormalLevelsTakeTheirLocationByListPositionBonusLevelsByKeyAndTheListWrapsAround) {
    struct Case {
        int completion;
        int levelIndex;
        ItemID location;
        const char* graph;
        int gamePlus;
    };
    const Case cases[] = {
        {0, 0, ItemID::LOCATION_1, "graphs/location", 0},     // position 1
        {1, 1, ItemID::BONUS_LOCATION_0, "graphs/bonus", 0},  // by its container's key
        {2, 2, ItemID::LOCATION_2, "graphs/location", 0},     // position 0
        {3, 0, ItemID::LOCATION_1, "graphs/location", 1},     // the second pass
        {7, 1, ItemID::BONUS_LOCATION_0, "graphs/bonus", 2},
        {-5, 0, ItemID::LOCATION_1, "graphs/location", -1},  // before the list: the first script
    };
    // Each case reloads the scene, so no choice made for one completion can carry over to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completion);
        SetCompletion(c.completion);
        Runtime* runtime = LoadMenu();
        ASSERT_NE(runtime, nullptr);
        ASSERT_NE(runtime->LevelData(), nullptr);
        EXPECT_EQ(runtime->LevelData()->levelIndex, c.levelIndex);
        EXPECT_EQ(runtime->currentLocationID, c.location);
        ASSERT_NE(runtime->locationData, nullptr);
        EXPECT_EQ(runtime->locationData->itemId, c.location);
        ASSERT_NE(runtime->CurrentLocation(), nullptr);
        EXPECT_EQ(engine::Assets::PathOf(*runtime->_location), c.graph);
        // GamePlus is compared only for completions from 0 up; the -1 in the last row is never
        // read.
        if (c.completion >= 0) {
            EXPECT_EQ(runtime->GamePlus(), c.gamePlus);
        }
        EXPECT_EQ(engine::Application::targetFrameRate, 60);
        EXPECT_FALSE(engine::Input::multiTouchEnabled());
    }
}

TEST_F(RuntimeTest, ABonusLevelWithoutAContainerPlaysAtItsListPositionWithAWarning) {
    // Replaces only the level table, and the locations stay as the standard data has them. The
    // single bonus level names location 1 but no container uses it, so the lookup by key finds
    // nothing and the list position decides.
    Write("tables/levels.json", R"({"type": "TableProgression", "levels": [
        {"type": "Bonus", "levelIndex": 0, "location": 1}]})");
    Runtime* runtime = LoadMenu();
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->currentLocationID, ItemID::LOCATION_1);
    ASSERT_NE(runtime->CurrentLocation(), nullptr);
    // The fog distance shows that the location's own settings were applied: 30 here, against the
    // 40 that the fog test finds for LOCATION_2.
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 30);
    // The count is exact, so a load that looked the location up twice and warned each time would
    // fail here.
    EXPECT_EQ(
        engine::Log::Count("Runtime: bonus level 1 has no bonus container; it is played in the location "
                           "at position 1"),
        1);
}

TEST_F(RuntimeTest, GamePlusCountsFullPassesThroughTheLevelList) {
    std::string levels = "[";
    // Ten identical levels, with a comma before each one but the first so that the array stays
    // valid JSON.
    for (int i = 0; i < 10; ++i) levels += std::string(i ? "," : "") + R"({"type": "Normal", "location": 0})";
    WriteData(R"([{"itemId": "LOCATION_1", "so": "@graphs/location"}])", levels + "]");
    // 25 completed levels over a list of ten are two full passes and five levels of the third, so
    // GamePlus is 2.
    SetCompletion(25);
    EXPECT_EQ(LoadMenu()->GamePlus(), 2);
}

TEST_F(RuntimeTest, LocationWithoutALocationGraphRunsNoLevel) {
    Write("graphs/plain.json", R"({"type": "FlowGraph", "nodes": []})");
    // Two ways to have no location graph: the first location points to a flow graph without nodes,
    // the second to an asset from the tables. Each has its own level, so the loop below meets
    // both.
    WriteData(
        R"([{"itemId": "LOCATION_1", "so": "@graphs/plain"}, {"itemId": "LOCATION_2", "so": "@tables/energy"}])",
        R"([{"type": "Normal", "levelIndex": 0, "location": 0}, {"type": "Normal", "levelIndex": 1, "location": 1}])");
    // In both cases the level data is still chosen while the graph stays null. Callers of
    // CurrentLocation() therefore have to expect null even when LevelData() is set.
    for (int level : {0, 1}) {
        SetCompletion(level);
        Runtime* runtime = LoadMenu();
        EXPECT_EQ(runtime->_location.get(), nullptr);
        EXPECT_EQ(runtime->CurrentLocation(), nullptr);
        EXPECT_EQ(runtime->LevelData()->levelIndex, level);
        runtime->Play();  // nothing to send the event to
        EXPECT_TRUE(runtime->hasLevelStarted);
    }
    // The log is not cleared between the two loads, so this covers both of them: a missing graph
    // is accepted without a warning.
    EXPECT_FALSE(engine::Log::Contains("Runtime", engine::LogLevel::Warning));
}

// The event is sent once per level, and only its moment differs. With completion 0 it is already
// there after the load and Play adds no second one; with completion 2 the count goes from 0 to 1
// at Play. hasLevelStarted follows Play in both cases, so it does not tell whether the event was
// sent.
TEST_F(RuntimeTest, ProgressionStartIsSentAtStartOnTheFirstLevelAndOnPlayAfterIt) {
    struct Case {
        int completion;
        const char* event;
    };
    // The level number in the text is the completion plus one, so completion 2 reads level_3. The
    // last number is the coin balance set below.
    const Case cases[] = {{0, "LogGAProgressionEvent Start LOCATION_1_Street level_1 120"},
                          {2, "LogGAProgressionEvent Start LOCATION_2_Docks level_3 120"}};
    Inventory::Instance()->Coins.SetValue(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completion);
        SetCompletion(c.completion);
        // Without this the counts would include lines from the previous case.
        engine::Log::Clear();
        Runtime* runtime = LoadMenu();
        EXPECT_EQ(engine::Log::Count(c.event), c.completion == 0 ? 1 : 0) << "at start";
        EXPECT_FALSE(runtime->hasLevelStarted);
        runtime->Play();
        EXPECT_TRUE(runtime->hasLevelStarted);
        EXPECT_EQ(engine::Log::Count(c.event), 1) << "after Play";
    }
}

TEST_F(RuntimeTest, PlayEndsTheLobbyThroughTheGraphsPlayEvent) {
    // Past the first session, whose fight needs no Play.
    Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
    // No completion is set here, so the first level's graph runs.
    Runtime* runtime = LoadMenu();
    auto* lobby = runtime->CurrentLocation()->GetNode<Orvik::RuntimeFlow::Cutscene>();
    ASSERT_NE(lobby, nullptr);
    // The launch's half second of real time, the landing, then the lobby.
    ASSERT_TRUE(
        StepUntil([&] { return lobby->IsWaitingStart() && engine::Time::unscaledTime() > 0.5; }, 120));
    // Some further frames show that the lobby does not run on by itself and that input stays
    // closed while it waits.
    Step(5);
    EXPECT_TRUE(lobby->IsWaitingStart());
    EXPECT_FALSE(runtime->inputEnabled);
    runtime->Play();
    // The graph needs no more than this one frame to act on the event that Play sent.
    Step();
    EXPECT_FALSE(lobby->IsWaitingStart());
    // The camera leaves the lobby and the hero takes half an idle before the fight.
    EXPECT_TRUE(StepUntil([&] { return runtime->inputEnabled; }, 120))
        << "the lobby leads on with input open";
}

TEST_F(RuntimeTest, PauseHoldsTheLevelGraphAndResumeGoesOnWhereItStood) {
    Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
    Runtime* runtime = LoadMenu();
    auto* lobby = runtime->CurrentLocation()->GetNode<Orvik::RuntimeFlow::Cutscene>();
    // Paused straight after the load, while the launch delay is still running and the lobby has
    // not been reached.
    runtime->Pause();
    Step(60);
    EXPECT_TRUE(runtime->IsGraphPaused());
    EXPECT_FALSE(lobby->IsWaitingStart()) << "the launch's half second does not run down";
    runtime->Resume();
    EXPECT_FALSE(runtime->IsGraphPaused());
    // The rest of the half second, the landing, then the lobby.
    Step(31);
    // The delay is over by now but the landing is not, so the lobby must not be waiting yet. If it
    // were, time spent in the pause would have been counted.
    EXPECT_FALSE(lobby->IsWaitingStart());
    EXPECT_TRUE(StepUntil([&] { return lobby->IsWaitingStart(); }, 60));
    // Resume goes on with the same graph; a rebuilt one would hand out a different node.
    EXPECT_EQ(runtime->CurrentLocation()->GetNode<Orvik::RuntimeFlow::Cutscene>(), lobby)
        << "the same instance";
}

// The registry's scale reaches both the engine's time scale and Runtime::TimeScale, and DeltaTime
// is subject to both. A scale of 0.5 therefore leaves 0.5 x 0.5 = 0.25 of the unscaled frame, and
// 0 stops it. Code that uses DeltaTime must not multiply by TimeScale again.
TEST_F(RuntimeTest, DeltaTimeSeesTheRegistryScaleTwice) {
    Runtime* runtime = LoadMenu();
    for (float scale : {0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        TimeManager::Instance()->SetTimeScale("slow", scale);
        Step(2);  // one frame to copy the scale, one to run on it
        EXPECT_FLOAT_EQ(runtime->TimeScale, scale);
        EXPECT_FLOAT_EQ(static_cast<float>(engine::Time::timeScale()), scale);
        EXPECT_FLOAT_EQ(runtime->DeltaTime(), runtime->UnscaledDeltaTime() * scale * scale);
    }
}

TEST_F(RuntimeTest, GoToMenuResetsTheTimeScalesAndReloadsToAFreshRuntimeOnTheSavedCompletion) {
    Runtime* first = LoadMenu();
    // The Ref turns null when the object is destroyed, which is how the test sees that the old
    // Runtime is gone. The raw pointer must not be used after the reload.
    engine::Ref<Runtime> old = first;
    TimeManager::Instance()->SetTimeScale("PauseMenu", 0.0f);
    Step();
    ASSERT_EQ(engine::Time::timeScale(), 0.0);
    // Set to true so that the clearing in GoToMenu can be seen. The completion saved next is for
    // the new Runtime only.
    Inventory::Instance()->loadedFromLoadingScene = true;
    SetCompletion(2);

    first->GoToMenu();
    EXPECT_EQ(engine::Time::timeScale(), 1.0) << "at once, before the next copy";
    EXPECT_FALSE(Inventory::Instance()->loadedFromLoadingScene);
    // The reload happens in this frame: the old Runtime goes, and the new one has its level and
    // graph by the end of it.
    Step();
    EXPECT_EQ(old.get(), nullptr);
    Runtime* fresh = Runtime::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->LevelData()->levelIndex, 2);
    EXPECT_EQ(fresh->currentLocationID, ItemID::LOCATION_2);
    EXPECT_NE(fresh->CurrentLocation(), nullptr);
    // One more frame copies the registry's scale into the new Runtime. An entry left under
    // PauseMenu would bring the 0 back here.
    Step();
    EXPECT_EQ(fresh->TimeScale, 1.0f);
}

// Adding the component does not choose a level. Instance() does so when it finds a Runtime that
// has not started, so the call has a side effect, and LevelData() must be checked before it.
TEST_F(RuntimeTest, InstanceStartsTheSessionOfARuntimeFoundBeforeItsStartAndNothingElseDoes) {
    EXPECT_EQ(Runtime::Instance(), nullptr) << "no Runtime in this scene";
    Runtime* made = MakeObject("game")->AddComponent<Runtime>();
    EXPECT_EQ(made->LevelData(), nullptr);
    EXPECT_EQ(Runtime::Instance(), made);
    ASSERT_NE(made->LevelData(), nullptr);
    Runtime::Location* graph = made->CurrentLocation();
    ASSERT_NE(graph, nullptr);
    Step();
    // The same graph pointer after the frame shows that Start did not run the session a second
    // time, which would have replaced the graph.
    EXPECT_EQ(made->CurrentLocation(), graph) << "Start finds the session already run";
}

TEST_F(RuntimeTest, FogGoesToTheSceneActiveAtTheCall) {
    SetCompletion(2);
    Runtime* runtime = LoadMenu();
    EXPECT_TRUE(engine::RenderSettings::fog());
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::Linear);
    const engine::Color fog = engine::RenderSettings::fogColor();
    EXPECT_FLOAT_EQ(fog.r, 0.2f);
    EXPECT_FLOAT_EQ(fog.b, 0.4f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogStartDistance(), 5);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance(), 40);

    // An empty second scene, loaded beside the first so that the Runtime stays alive.
    SceneManager::Register("Other", [](engine::Scene) {});
    SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    Step();
    // Fog settings belong to the active scene, so switching shows the new scene's own values, with
    // fog off. SetRenderSettings has to be called again after such a switch.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Other"));
    EXPECT_FALSE(engine::RenderSettings::fog());
    runtime->SetRenderSettings();
    EXPECT_TRUE(engine::RenderSettings::fog());
}

TEST_F(RuntimeTest, KilledCountersRaiseTheirEventsOnlyWhenTheValueChanges) {
    Runtime* runtime = LoadMenu();
    int wave = 0, level = 0;
    auto a = runtime->KilledEnemiesAtWaveChanged.Subscribe([&] { ++wave; });
    auto b = runtime->KilledEnemiesAtLevelChanged.Subscribe([&] { ++level; });
    // Both counters start at 0, so setting 0 is no change and raises nothing.
    runtime->SetKilledEnemiesAtWave(0);
    runtime->SetKilledEnemiesAtLevel(0);
    EXPECT_EQ(wave + level, 0);
    // The repeated 1 is dropped, so the wave event fires once. The level counter has its own
    // event: setting it to 3 leaves the wave count at 1.
    runtime->SetKilledEnemiesAtWave(1);
    runtime->SetKilledEnemiesAtWave(1);
    runtime->SetKilledEnemiesAtLevel(3);
    EXPECT_EQ(wave, 1);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(runtime->KilledEnemiesAtLevel(), 3);
}

TEST_F(RuntimeTest, EarnedCoinsNeverPassWhatTheLevelsWavesBookedAndRaiseOnlyOnAChange) {
    Runtime* runtime = LoadMenu();
    auto* drop = Orvik::RuntimeFlow::Drop::Instance();
    // The escrow is the upper limit for earned coins, so it is set before any coins are.
    drop->sessionEscrow = 50;  // the waves collected so far
    std::vector<int> raised;
    auto sub = runtime->OnCoinsChanged.Subscribe([&](int coins) { raised.push_back(coins); });

    runtime->SetEarnedCoins(0);
    EXPECT_TRUE(raised.empty()) << "unchanged";
    runtime->SetEarnedCoins(30);
    runtime->SetEarnedCoins(30);
    // 80 is cut to the escrow of 50, and listeners get the 50. Setting 50 afterwards matches the
    // stored value and so raises nothing.
    runtime->SetEarnedCoins(80);
    EXPECT_EQ(runtime->EarnedCoins(), 50) << "capped at the escrow";
    runtime->SetEarnedCoins(50);
    EXPECT_EQ(raised, (std::vector<int>{30, 50})) << "once per change, with the stored value";
}

class RuntimeShadeTest : public RuntimeTest {
protected:
    // Gathers the three colour globals into one vector, so a test can compare them together.
    static engine::Vector3 Shade() {
        return {engine::Shader::GetGlobalFloat(Runtime::GLOBAL_SHADE_R),
                engine::Shader::GetGlobalFloat(Runtime::GLOBAL_SHADE_G),
                engine::Shader::GetGlobalFloat(Runtime::GLOBAL_SHADE_B)};
    }
    // Puts one value into all three globals, standing for what an earlier session left behind.
    static void SetShade(float v) {
        for (const char* name : {Runtime::GLOBAL_SHADE_R, Runtime::GLOBAL_SHADE_G, Runtime::GLOBAL_SHADE_B})
            engine::Shader::SetGlobalFloat(name, v);
    }
};

// The globals outlive a scene, so a new session has to write 1 to each of them itself. The check
// after another frame shows that no old fade writes over them.
TEST_F(RuntimeShadeTest, TheSessionStartsAtTheNormalColourWhateverWasLeft) {
    SetShade(0.3f);
    LoadMenu();
    EXPECT_EQ(Shade(), engine::Vector3(1, 1, 1));
    Step();
    EXPECT_EQ(Shade(), engine::Vector3(1, 1, 1));
}

TEST_F(RuntimeShadeTest, FadeFollowsTheCurveAndEndsExactlyOnItsTargets) {
    Runtime* runtime = LoadMenu();
    Step();
    // All three values start at 1, the normal colour, and fall to their own targets over one
    // second.
    runtime->FadeColors({0.2f, 0.4f, 0.6f}, 1.0f, engine::AnimationCurve::Linear(0, 0, 1, 1));
    Step(30);
    const engine::Vector3 mid = Shade();
    EXPECT_LT(mid.x, 1.0f);
    EXPECT_GT(mid.x, 0.2f);
    // At progress p the green value has fallen by 0.6p and the red by 0.8p, so their ratio is 0.75
    // whatever p is. Separate timing for each value would break it.
    EXPECT_NEAR((1 - mid.y) / (1 - mid.x), 0.6f / 0.8f, 1e-4) << "one progress for the three values";
    // Carries the fade past its end. The comparison is exact, so the last write must be the target
    // itself and not a rounded value near it.
    Step(40);
    EXPECT_EQ(Shade(), engine::Vector3(0.2f, 0.4f, 0.6f));

    // A curve without keys holds the start until the end, which still lands on the target.
    runtime->RestoreColors(1.0f, engine::AnimationCurve());
    Step(30);
    EXPECT_EQ(Shade(), engine::Vector3(0.2f, 0.4f, 0.6f));
    Step(40);
    EXPECT_EQ(Shade(), engine::Vector3(1, 1, 1));
}

}  // namespace
