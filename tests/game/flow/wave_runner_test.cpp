/*
 * Plays scripted levels through the node that runs their waves and checks the order of waves,
 * pauses, drops and rewards, first on small scripts built here and then on all shipped levels. A
 * test usually calls Start() to write the scripts and launch the graph, Run() to send the flow in,
 * and ShowHud() to bring up the wave widget the runner waits for. It then steps frames while
 * killing enemies until a probe on one of the two exits is reached. The last group of tests
 * creates enemies directly and checks their drops, stats and layers. Runtime, save, drop counters
 * and time scale are shared singletons, so their values are set per case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/ui/image.h"
#include "game/abilities/super_punch_meter.h"
#include "game/combat/drop.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_enemies.h"
#include "game/data/table_progression.h"
#include "game/enemies/enemy.h"
#include "game/flow/node_begin_wave.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/save/inventory.h"
#include "game/ui/announcer_location.h"
#include "game/ui/screen_defeat_result.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widget_wave.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::AttackType;
using Orvik::RuntimeFlow::Enemy;
using Orvik::RuntimeFlow::EnemyContainer;
using Orvik::UI::Composition;
using Orvik::UI::UIManager;
using Kind = Orvik::Data::EnemiesData::ItemID;

// All three name the same graph, because Launch() puts the test's own graph in its place anyway.
const char* kLocations = R"([
    {"itemId": "LOCATION_1", "title": "Downtown", "so": "@graphs/location"},
    {"itemId": "LOCATION_2", "title": "Docks", "so": "@graphs/location"},
    {"itemId": "BONUS_LOCATION_0", "title": "Vault", "so": "@graphs/location"}])";

// One wave of `count` fighters spawned from the left, then the wait for their deaths.
std::string Wave(int index, int count = 1, int reward = 10, bool boss = false) {
    // Three parallel lists with one entry per fighter. A count of 2 gives two enemies, directions
    // "0,0" and offsets "3,3"; the comma goes before each entry except the first, so the JSON
    // stays valid.
    std::string enemies, directions, offsets;
    for (int i = 0; i < count; ++i) {
        enemies += std::string(i ? "," : "") + R"({"key": 0})";
        directions += std::string(i ? "," : "") + "0";
        offsets += std::string(i ? "," : "") + "3";
    }
    // The same `count` fills enemiesOnLevel and the length of the lists, so the script's promise
    // and its spawns agree.
    return R"({"waveIndex": )" + std::to_string(index) + R"(, "enemiesOnLevel": )" + std::to_string(count) +
           R"(, "waveReward": )" + std::to_string(reward) + R"(, "isBossFight": )" +
           (boss ? "true" : "false") +
           R"(, "commands": [{"type": "NodeBeginWave"},
               {"type": "NodeSpawnGroupEnemy", "enemies": [)" +
           enemies + R"(], "directions": [)" + directions + R"(], "offsets": [)" + offsets + R"(]},
               {"type": "NodeWaitKillAll"}, {"type": "NodeEndWave"}]})";
}

// `extra` is pasted right behind the waves inside the level's object, so it has to begin with a
// comma when it is not empty.
std::string Level(const std::string& type, const std::string& waves, const std::string& extra = "") {
    return R"({"type": ")" + type + R"(", "levelIndex": 0, "location": 0, "waves": [)" + waves + "]" + extra +
           "}";
}

// The runner between a source and two probes, "end" and "ability".
const char* kRunnerGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "source", "type": "TestFlowSource"}, {"id": "waves", "type": "ProgressionFlow"},
              {"id": "end", "type": "TestFlowProbe"}, {"id": "ability", "type": "TestFlowProbe"}],
    "connections": [{"from": "source", "output": "Out", "to": "waves", "input": "In"},
                    {"from": "waves", "output": "End", "to": "end", "input": "In"},
                    {"from": "waves", "output": "Ability", "to": "ability", "input": "In"}]})";

class WaveRunnerTest : public LevelGraphFixture {
protected:
    // The data with these level scripts; the game scene loaded; the runner's graph started with
    // the enemy templates of the enemies table, as the level's launch gives them.
    void Start(const std::string& levels, int completed = 0) {
        // Written before LoadMenu so that the launch finds these scripts. `completed` picks the
        // level to play: 1 runs the second entry of `levels`.
        WriteData(kLocations, levels);
        Inventory::Instance()->completion.Value().level = completed;
        Inventory::Instance()->completion.Save();
        runtime = LoadMenu();
        Launch(kRunnerGraph);
    }
    // Starts `graph` in place of the running one, with the enemy templates of the enemies table.
    void Launch(const std::string& graph) {
        // StartGraph yields a new location, so a hero or an enemy taken from the old one must not
        // be used after this.
        location = StartGraph(*runtime, "runner", graph);
        ASSERT_NE(location, nullptr);
        std::vector<EnemyContainer> containers;
        for (const auto& record : Orvik::Data::DB::Instance()->enemies()->Items())
            containers.push_back(EnemyContainer{record.id, record.Template, 0});
        location->SetEnemyContainers(std::move(containers));
    }
    void Run() { location->SendEvent<FlowSource>(); }
    void ShowHud() {
        // The runner holds its first command until the wave widget is active, so without this call
        // no wave begins.
        UIManager::Instance()->GoToComposition(Composition::GAME_HUD_MAIN);
        ASSERT_TRUE(StepUntil([] { return WaveWidgetActive(); }, 120));
    }
    // Asks for activeInHierarchy because a widget under a hidden parent still has its own flag
    // set. A screen that does not exist counts as inactive.
    static bool WaveWidgetActive() {
        auto* widget = UIManager::Instance()->GetScreen<Orvik::UI::WidgetWave>();
        return widget && widget->gameObject()->activeInHierarchy();
    }
    // A hero that kills whatever reaches it: every enemy dies as soon as it is made.
    void KillAll() {
        // Sets the flag directly and so skips the damage path, which means no coins fall. Dead
        // enemies stay in the list, hence the check before each one.
        for (const auto& enemy : location->Enemies())
            if (Enemy* live = enemy.get(); live && !live->IsDead()) live->SetIsDead(true);
    }
    // A hero whose fists kill at once: enemies die through their own death, so they drop.
    void Strike() {
        // The same walk as in KillAll(), but through damage far above any health here. Skipping
        // the dead keeps an enemy from being struck again on later frames.
        for (const auto& enemy : location->Enemies())
            if (Enemy* live = enemy.get(); live && !live->IsDead())
                live->AddDamage(1e9f, nullptr, AttackType::NORMAL, false, false);
    }
    Orvik::RuntimeFlow::Character* AddHero() {
        return location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"),
                                         {0, 0, 1});
    }
    // Either exit ends the wait, so a level that leaves by the wrong one fails on the checks after
    // it and not on a timeout.
    bool Left() const {
        return !Probe(*location, "end").arrivals.empty() || !Probe(*location, "ability").arrivals.empty();
    }
    // The killing happens inside the condition, so enemies die as the frames go by. Returns false
    // when `frames` run out before an exit is reached.
    bool PlayToTheEnd(int frames) {
        return StepUntil(
            [this] {
                KillAll();
                return Left();
            },
            frames);
    }

    Runtime* runtime = nullptr;
    Location* location = nullptr;
};

TEST_F(WaveRunnerTest, NothingRunsBeforeTheWaveWidgetIsActiveThenEveryWaveRunsAndTheLevelLeavesByEnd) {
    Start("[" + Level("Normal", Wave(0) + "," + Wave(1, 2)) + "]");
    // A value that no wave sets, so finding it unchanged proves that no command has run.
    runtime->CurrentWave = -5;
    Run();
    // The start of the level is reported as soon as the flow enters, before the wait for the
    // widget.
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToBoth Level_start"), -1);
    Step(60);
    EXPECT_EQ(runtime->CurrentWave, -5) << "no command before the wave row is up";
    EXPECT_TRUE(location->Enemies().empty());

    ShowHud();
    // One more frame lets the runner see the active widget and fill its row.
    Step();
    EXPECT_EQ(UIManager::Instance()->GetScreen<Orvik::UI::WidgetWave>()->WavesCount(), 2);
    ASSERT_TRUE(PlayToTheEnd(2000));
    // One fighter in the first wave and two in the second; the dead are still listed, so the size
    // counts all that were made.
    EXPECT_EQ(location->Enemies().size(), 3u);
    // The wave number follows the script's waveIndex, which counts from 0, so the second wave
    // leaves 1 here.
    EXPECT_EQ(runtime->CurrentWave, 1);
    EXPECT_EQ(Probe(*location, "end").arrivals.size(), 1u);
    EXPECT_TRUE(Probe(*location, "ability").arrivals.empty());
    EXPECT_EQ(Probe(*location, "end").arrivals[0].mark, 1) << "the flow that came in leads on";
    EXPECT_FALSE(location->IsWaveActive());
}

TEST_F(WaveRunnerTest, AnAbilityLevelLeavesByAbility) {
    // The waves are the ordinary ones; the level's type alone picks the exit.
    Start("[" + Level("Ability", Wave(0)) + "]");
    Run();
    ShowHud();
    ASSERT_TRUE(PlayToTheEnd(2000));
    EXPECT_EQ(Probe(*location, "ability").arrivals.size(), 1u);
    EXPECT_TRUE(Probe(*location, "end").arrivals.empty());
}

// A graph that leads back into the runner while its waves run gets one line and no second run of
// the level.
TEST_F(WaveRunnerTest, AStartWhileTheWavesRunIsRefusedWithALine) {
    Start("[" + Level("Normal", Wave(0)) + "]");
    Run();
    // Sent while the first run is still waiting for the widget, so the runner already counts as
    // busy before its first wave.
    Run();
    EXPECT_EQ(engine::Log::Count("the second start is refused"), 1);
    ShowHud();
    ASSERT_TRUE(PlayToTheEnd(2000));
    // Two more seconds of frames give a second run the time to show itself before the arrivals are
    // counted.
    Step(120);
    EXPECT_EQ(Probe(*location, "end").arrivals.size(), 1u);
    EXPECT_EQ(engine::Log::Count("LogToBoth Level_start"), 1) << "one run of the level";
}

TEST_F(WaveRunnerTest, ABossWaveWaitsTwoBannerTimesOfGameTimeBeforeItOpensAndStandsStillAtScaleZero) {
    Start("[" + Level("Boss", Wave(0, 1, 10, true)) + "]");
    Run();
    ShowHud();
    // Taken once the widget is up, since the time before that is not part of the boss wait.
    const double start = engine::Time::time();
    ASSERT_TRUE(StepUntil([this] { return location->IsWaveActive(); }, 1000));
    const double waited = engine::Time::time() - start;
    const double banner = UIManager::Instance()->notifications->RoundTripTime();
    EXPECT_GE(waited, 2 * banner - 1e-3);
    // Together with the line above this pins the wait to two banner times, with 0.1 s left for the
    // frames on which the steps fall.
    EXPECT_LT(waited, 2 * banner + 0.1);
    EXPECT_TRUE(Orvik::RuntimeFlow::NodeBeginWave::IsBossFight);

    // Another start of the level at scale 0 never opens its wave.
    Start("[" + Level("Boss", Wave(0, 1, 10, true)) + "]");
    Run();
    ShowHud();
    TimeManager::Instance()->SetTimeScale("test", 0.0f);
    // 600 frames are ten real seconds, but game time does not move at scale 0, so a wait counted
    // in game time cannot end.
    Step(600);
    EXPECT_FALSE(location->IsWaveActive());
}

TEST_F(WaveRunnerTest, BetweenWavesTheDropsTakeRealTimeAndTheBreakGameTime) {
    // A normal wave collects its drops, then pauses 1 real second; a bonus wave waits for its
    // coins' flight (none drop here) before it collects. Then 2 seconds of game time before input opens.
    const std::string wave = R"({"waveIndex": 0, "enemiesOnLevel": 1, "commands": [{"type": "NodeBeginWave"},
        {"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 0}], "directions": [0], "offsets": [3]},
        {"type": "NodeEndWave"}]})";
    // The first wave has no NodeWaitKillAll between its spawn and its end. The second wave is
    // there because a break exists only between two waves.
    const std::string levels =
        "[" + Level("Normal", wave + "," + Wave(1)) + "," + Level("Bonus", wave + "," + Wave(1)) + "]";
    const struct {
        int level;
        double realBreak;
    } cases[] = {{0, 1.0}, {1, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Start(levels, c.level);
        Run();
        ShowHud();
        ASSERT_TRUE(StepUntil([this] { return location->Enemies().size() == 1; }, 600));
        // Closed by hand, so the moment it opens again marks the end of the break.
        runtime->inputEnabled = false;
        // At full speed the two clocks would agree. At half speed the real pause keeps its length
        // while the game pause doubles, which gives 1 + 4 = 5 real seconds for the normal level
        // and 4 for the bonus level.
        TimeManager::Instance()->SetTimeScale("test", 0.5f);
        Step();
        KillAll();
        const double real = engine::Time::unscaledTime();
        ASSERT_TRUE(StepUntil([this] { return runtime->inputEnabled; }, 1000));
        // Dropped inside the loop so that the next case does not begin at half speed.
        TimeManager::Instance()->RemoveOwner("test");
        // At scale 0.5 two game seconds take four real ones.
        EXPECT_NEAR(engine::Time::unscaledTime() - real, c.realBreak + 4.0, 0.1);
    }
}

TEST_F(WaveRunnerTest, TheSuperPunchMeterRunsOnlyWhileAWaveIsOpen) {
    Start("[" + Level("Normal", Wave(0) + "," + Wave(1)) + "]");
    // The hero is added after Start(), because it belongs to the location that Start() creates.
    Orvik::RuntimeFlow::SuperPunchMeter* meter = AddHero()->superPunchMeter();
    ASSERT_NE(meter, nullptr);
    Step();
    EXPECT_FALSE(meter->interactable) << "frozen until the first wave begins";
    Run();
    ShowHud();
    std::vector<bool> seen;  // the meter at each change of the wave's state
    bool open = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The meter is read in the same check that notices the change, before anything is
            // killed, so a meter that switched later than the wave would be recorded wrongly.
            if (location->IsWaveActive() != open) {
                open = location->IsWaveActive();
                seen.push_back(meter->interactable);
            }
            KillAll();
            return Left();
        },
        3000));
    // Two waves give four changes: open, closed, open, closed.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WaveRunnerTest, AWavesPayReachesTheSaveThroughTheCoinsOfItsKills) {
    // Two waves paying 10 and 15. The first wave's first kill leaves coins that land; at its
    // second kill a normal wave collects at once, a bonus wave lets the landed coins' flight
    // time pass first (coins still in the air count no flight yet).
    const struct {
        int level;
        bool bonus;
    } cases[] = {{0, false}, {1, true}};
    // Two fighters share the first wave's 10, and one fighter carries the second wave's 15.
    const std::string waves = Wave(0, 2, 10) + "," + Wave(1, 1, 15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bonus ? "bonus" : "normal");
        Start("[" + Level("Normal", waves) + "," + Level("Bonus", waves) + "]", c.level);
        // A known balance to count from: 100 + 10 + 15 has to end at 125.
        Inventory::Instance()->Coins.SetValue(100);
        Run();
        ShowHud();
        ASSERT_TRUE(StepUntil([this] { return location->Enemies().size() == 2; }, 600));
        Step();
        auto* drop = Orvik::RuntimeFlow::Drop::Instance();
        // The wave's pay is set aside when the wave begins, before anything has been killed.
        EXPECT_EQ(drop->currentWaveEscrow, 10);
        // Only the first of the two dies here. The other keeps the wave open while the coins fall.
        location->Enemies()[0]->AddDamage(1e9f, nullptr, AttackType::NORMAL, false, false);
        // all_of is true for an empty list, so without this check the wait below would pass with
        // no coins at all.
        ASSERT_FALSE(drop->droppedCoins.empty()) << "the kill dropped coins";
        ASSERT_TRUE(StepUntil(
            [drop] {
                return std::all_of(drop->droppedCoins.begin(), drop->droppedCoins.end(),
                                   [](const auto& coin) { return coin->HitGround(); });
            },
            600));
        // Read before the last kill, once the first coins have landed, and kept as the time the
        // bonus wave is expected to wait.
        const float flight = drop->WaveDelay();
        EXPECT_GT(flight, 0.0f);
        Strike();
        ASSERT_TRUE(StepUntil([this] { return !location->IsWaveActive(); }, 600));
        // The clock starts when the wave closes and stops when no coin is left on the ground, so
        // only the collection is measured.
        const double ended = engine::Time::unscaledTime();
        ASSERT_TRUE(StepUntil([drop] { return drop->droppedCoins.empty(); }, 600));
        const double collected = engine::Time::unscaledTime() - ended;
        EXPECT_NEAR(collected, c.bonus ? flight : 0.0, 0.05);
        ASSERT_TRUE(StepUntil(
            [this] {
                // Strike() and not KillAll(), because the second wave's 15 coins also have to come
                // from a real death.
                Strike();
                return Left();
            },
            3000));
        // The flow may leave while coins are still on their way to the save, so the balance is
        // awaited and not read at once.
        ASSERT_TRUE(StepUntil([] { return Inventory::Instance()->Coins.Value() == 125; }, 600))
            << "coins in the save: " << Inventory::Instance()->Coins.Value();
        EXPECT_EQ(drop->sessionEscrow, 25);
    }
}

TEST_F(WaveRunnerTest, TheWaveRowShowsASlotPerPauseOfGameTimeFillsOneMarkAWaveAndGoesAfterTheLastPunch) {
    Start("[" + Level("Normal", Wave(0)) + "]");
    ShowHud();
    auto* widget = UIManager::Instance()->GetScreen<Orvik::UI::WidgetWave>();
    // Reads the slot's own flag, so the answer does not depend on whether the widget above it is
    // shown.
    auto slotActive = [widget](int i) { return widget->indicatorRoot[i]->activeSelf(); };
    auto alpha = [widget](int i) {
        return widget->indicatorRoot[i]->GetComponent<engine::Image>()->color().a;
    };
    // Stopping game time before the row is filled separates the two clocks: what still moves runs
    // on unscaled time, and what waits runs on game time.
    TimeManager::Instance()->SetTimeScale("test", 0.0f);
    widget->SetWaves(3);
    EXPECT_TRUE(slotActive(0));
    // The slot is switched on at once but starts fully transparent, so active does not yet mean
    // visible.
    EXPECT_FLOAT_EQ(alpha(0), 0.0f);
    Step(60);
    EXPECT_FLOAT_EQ(alpha(0), 1.0f) << "the fade runs on unscaled time";
    EXPECT_FALSE(slotActive(1)) << "the pause between slots is game time";
    TimeManager::Instance()->RemoveOwner("test");
    Step(60);
    EXPECT_TRUE(slotActive(1) && slotActive(2));
    // Three waves use slots 0 to 2; the row has more slots than that, and the spare one has to
    // stay off.
    EXPECT_FALSE(slotActive(3));

    int passed = 0;
    auto sub = Orvik::UI::WidgetWave::OnWavePassed.Subscribe([&] { ++passed; });
    runtime->CurrentWave = 0;
    widget->WavePassed();
    widget->WavePassed();  // while the first punch still runs
    // Each call counts at once, even when the punch of the one before it has not finished.
    EXPECT_EQ(passed, 2);
    EXPECT_EQ(widget->PassedCount(), 2);
    // Waves count from 0, so 2 is the last of three, and passing it sends the row away.
    runtime->CurrentWave = 2;
    widget->WavePassed();
    Step(20);
    EXPECT_TRUE(widget->gameObject()->activeSelf()) << "the last punch runs first";
    // The row is still up after 20 frames and gone after 50, so it hides when the punch is over
    // and not when the call is made.
    Step(30);
    EXPECT_FALSE(widget->gameObject()->activeSelf());
    // The row hid itself, so it is switched on by hand. SetWaves() then has to clear the finished
    // state, or the row would hide again on the next step.
    widget->gameObject()->SetActive(true);
    widget->SetWaves(2);
    Step();
    EXPECT_TRUE(widget->gameObject()->activeSelf()) << "the next level's row is allowed again";
}

TEST_F(WaveRunnerTest, ABossWaveShowsItsAnnouncerAndItsResultNamesTheFirstEnemyOfTheFirstBossSpawn) {
    // The first wave is no boss wave; the boss wave spawns a Biker first, then a fighter.
    const std::string boss = R"({"waveIndex": 1, "enemiesOnLevel": 2, "isBossFight": true, "boss": 14,
        "commands": [{"type": "NodeBeginWave"}, {"type": "NodeWaitSeconds", "waitSeconds": 0.1},
                     {"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 14}, {"key": 0}], "directions": [0, 1],
                      "offsets": [3, 3]},
                     {"type": "NodeWaitKillAll"}, {"type": "NodeEndWave"}]})";
    Start("[" + Level("Boss", Wave(0) + "," + boss) + "]");
    // The search passes over the plain first wave with its fighter and takes the first enemy of
    // the boss wave's spawn, key 14, although a wait command comes before that spawn.
    const auto key = Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(
        Orvik::Data::DB::Instance()->progression()->GetLevel(0));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, Kind::Biker);
    // A level without waves has no boss, and the empty result tells the caller so.
    EXPECT_FALSE(Orvik::RuntimeFlow::NodeBeginWave::FirstBossKey(Orvik::Data::LevelScript{}).has_value());

    Orvik::UI::AnnouncerLocation* announcers = UIManager::Instance()->announcerLocation.get();
    ASSERT_NE(announcers, nullptr);
    Run();
    ShowHud();
    // Marked before the waves begin, so the later search for the fight's result covers this play
    // and nothing before it.
    const int from = static_cast<int>(engine::Log::Lines().size());
    ASSERT_TRUE(StepUntil([this] { return location->Enemies().size() == 1; }, 600));
    KillAll();
    ASSERT_TRUE(StepUntil([&] { return announcers->_current.get() != nullptr; }, 600));
    EXPECT_TRUE(Orvik::RuntimeFlow::NodeBeginWave::IsBossFight);
    EXPECT_FALSE(location->IsWaveActive()) << "shown between the two banner waits";
    // Kept as a plain pointer because the announcer clears its own reference once the item has
    // played.
    Orvik::UI::AnnouncerLocationItem* shown = announcers->_current.get();
    // The item exists before it is shown, so its activation is awaited before the animator is
    // read.
    ASSERT_TRUE(StepUntil([&] { return shown->gameObject()->activeSelf(); }, 60));
    EXPECT_FLOAT_EQ(shown->Animator()->speed(), 1.9f);
    ASSERT_TRUE(StepUntil([&] { return !announcers->_current; }, 600)) << "gone once it has played";

    // The wave won through its last kill reports the fight won.
    ASSERT_TRUE(StepUntil([this] { return location->Enemies().size() == 3; }, 600));
    // Starts at 1 because index 0 is the dead fighter of the first wave, which is still listed.
    for (int i = 1; i < 3; ++i)
        location->Enemies()[i]->AddDamage(1e9f, nullptr, AttackType::NORMAL, false, false);
    // No frame is stepped after the last blow, so the report is made within the kill itself.
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToAmp Boss_fight_result", from), -1);

    // The defeat screen shown during a boss fight reports it lost.
    const int lost = static_cast<int>(engine::Log::Lines().size());
    // The boss flag is still set at this point, and the screen decides by it whether to report a
    // result.
    UIManager::Instance()->GetScreen<Orvik::UI::ScreenDefeatResult>()->Show();
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToAmp Boss_fight_result", lost), -1);
    // The flag is static and outlives the wave. With it cleared, showing the same screen again
    // must add no line.
    Orvik::RuntimeFlow::NodeBeginWave::IsBossFight = false;
    const int none = static_cast<int>(engine::Log::Lines().size());
    UIManager::Instance()->GetScreen<Orvik::UI::ScreenDefeatResult>()->Show();
    EXPECT_EQ(LineOf("Boss_fight_result", none), -1);
}

// Every shipped level, a quarter of them per test so that they run side by side.
class ShippedLevelRunTest : public WaveRunnerTest {
protected:
    // Multiplying before dividing keeps the quarters joined without gaps: 36 levels give 0 to 8, 9
    // to 17, 18 to 26 and 27 to 35.
    void PlayQuarter(int quarter) {
        const int count = static_cast<int>(Orvik::Data::DB::Instance()->progression()->levels.size());
        ASSERT_EQ(count, 36);
        // A player past the first levels has an A/B group: one without is wiped at start.
        Inventory::Instance()->ABGroupSprint19.SetValue(1);
        for (int level = quarter * count / 4; level < (quarter + 1) * count / 4; ++level) {
            SCOPED_TRACE(level + 1);
            // Saved before LoadMenu so that the launch picks this level.
            Inventory::Instance()->completion.Value().level = level;
            Inventory::Instance()->completion.Save();
            // Start() would write test scripts over the shipped ones, so its remaining steps are
            // repeated here without WriteData.
            runtime = LoadMenu();
            Launch(kRunnerGraph);
            Run();
            ShowHud();
            ASSERT_TRUE(PlayToTheEnd(20000));
            const auto& script = Orvik::Data::DB::Instance()->progression()->GetLevel(level);
            const bool ability = script.type == Orvik::Data::LevelType::Ability;
            EXPECT_EQ(Probe(*location, ability ? "ability" : "end").arrivals.size(), 1u);
            int spawned = 0;
            // The script states how many enemies a wave has, separately from its spawn commands.
            // Since the dead stay listed, the comparison below finds a script whose two figures
            // disagree.
            for (const auto& wave : script.waves) spawned += wave.enemiesOnLevel;
            EXPECT_EQ(static_cast<int>(location->Enemies().size()), spawned);
        }
    }
};

TEST_F(ShippedLevelRunTest, FirstQuarterPlayedByAHeroThatKillsWhatReachesItEndsByEndOrAbility) {
    PlayQuarter(0);
}
TEST_F(ShippedLevelRunTest, SecondQuarterPlayedByAHeroThatKillsWhatReachesItEndsByEndOrAbility) {
    PlayQuarter(1);
}
TEST_F(ShippedLevelRunTest, ThirdQuarterPlayedByAHeroThatKillsWhatReachesItEndsByEndOrAbility) {
    PlayQuarter(2);
}
TEST_F(ShippedLevelRunTest, FourthQuarterPlayedByAHeroThatKillsWhatReachesItEndsByEndOrAbility) {
    PlayQuarter(3);
}

// Makes enemies through CreateEnemy without ever sending the flow in, so the level's script
// supplies its counts and rewards while its commands do not run.
class EnemySpawningTest : public WaveRunnerTest {
protected:
    Enemy* Create(Kind kind = Kind::Fighter, bool hard = false) {
        return location->CreateEnemy(kind, engine::Vector3(0, 0, 1), -1, nullptr, hard, "");
    }
    // A level whose waves count `enemies` enemies, with these key and token rewards.
    void StartWithRewards(int enemies, int keys, int tokens) {
        // `enemies` becomes the wave's enemiesOnLevel, from which the drops work out how many
        // enemies are still to come. A test may create fewer or more by hand.
        Start("[" +
              Level("Normal", Wave(0, enemies),
                    R"(, "endLevelKeysReward": )" + std::to_string(keys) + R"(, "endLevelTokensReward": )" +
                        std::to_string(tokens)) +
              "]");
    }
    void Received(int count) {
        // Replaces the whole list with a single record, so level 0 has received `count` drops and
        // no other level has an entry.
        inventory_records::LaboratoryStatus::DropLevelCount entry;
        entry.level = 0;
        entry.count = count;
        Inventory::Instance()->laboratoryStatus.Value().receivedDropOnLvls = {entry};
    }
};

TEST_F(EnemySpawningTest, KeyAndTokenDropsFallOnTheLastEnemiesButOneAndCountWhatAnEarlierPlayReceived) {
    // Two keys and one token make two carriers, the larger of the two figures, since one drop can
    // hold both. An earlier play takes its count off: 2 - 2 = 0 and 2 - 1 = 1.
    const struct {
        int received;  // -1: no earlier play
        int carriers;
    } cases[] = {{-1, 2}, {2, 0}, {1, 1}};
    for (const auto& c : cases)
        for (int seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << "received " << c.received << ", seed " << seed);
            StartWithRewards(20, 2, 1);
            // Left out for -1, so that case runs with no record and not with a record of zero.
            if (c.received >= 0) Received(c.received);
            // Seeded after the launch, so that random draws made while loading do not shift the
            // choice of carriers. Several seeds are tried because the rules have to hold wherever
            // the drops fall.
            engine::Random::InitState(seed);
            std::vector<int> carriers;
            for (int i = 0; i < 20; ++i) {
                Enemy* enemy = Create();
                ASSERT_NE(enemy, nullptr);
                EXPECT_EQ(enemy->IsDropKeys, enemy->IsDropTokens) << "both rewards are set, one drop";
                if (enemy->IsDropKeys) carriers.push_back(i);
            }
            EXPECT_EQ(static_cast<int>(carriers.size()), c.carriers);
            EXPECT_TRUE(carriers.empty() || carriers.back() < 19) << "the last enemy never carries one";
            // With 20 enemies the last index is 19, which carries nothing. If the first of two
            // drops falls as late as 17, index 18 is the one place left for the second.
            if (c.received < 0 && carriers.size() == 2 && carriers[0] >= 17) {
                EXPECT_EQ(carriers, (std::vector<int>{17, 18}));
            }
        }
}

TEST_F(EnemySpawningTest, ALevelWithTooFewEnemiesForItsDropsStillDropsThemAll) {
    // Keeping the last enemy empty would leave one carrier for two keys. Here that rule has to
    // give way so that no reward is lost.
    StartWithRewards(2, 2, 0);
    Enemy* first = Create();
    Enemy* second = Create();
    EXPECT_TRUE(first->IsDropKeys && second->IsDropKeys);
    EXPECT_FALSE(first->IsDropTokens);
    // Both enemies are still alive, so the count goes up when a carrier is created and not when
    // its drop falls.
    EXPECT_EQ(location->droppedCount, 2);
}

// The travelling waves reach an enemy between its borders, and the booster left at level 0 by the
// last level takes nothing off.
TEST_F(EnemySpawningTest, EveryShippedKindOnAFreshSaveStartsAtFullHealthBetweenBordersOfItsBody) {
    // Both rewards are zero, so the enemies made here differ by their kind and not by what they
    // carry.
    StartWithRewards(30, 0, 0);
    for (const auto& record : Orvik::Data::DB::Instance()->enemies()->Items()) {
        SCOPED_TRACE(engine::EnumToString(record.id));
        Enemy* enemy = Create(record.id);
        ASSERT_NE(enemy, nullptr);
        // Current health is compared with the full value, so a factor that wrongly took part of it
        // would show.
        EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), enemy->Health().Value());
        const float x = enemy->Position().x;
        // The names run against the x axis for these enemies: RightBorder lies at the lower x and
        // LeftBorder at the higher, so the width is left minus right.
        EXPECT_LT(enemy->RightBorder(), x - 0.1f);
        EXPECT_GT(enemy->LeftBorder(), x + 0.1f);
        EXPECT_LT(enemy->LeftBorder() - enemy->RightBorder(), 2.5f) << "a body, not its weapon or telegraph";
    }
}

TEST_F(EnemySpawningTest, HardLevelAndHardEnemyFactorsBikersLaneAndAKindWithoutTemplate) {
    // The wave overrides only the Fighter's health, to 100. Its spawn asks for a plain Fighter, a
    // hard Fighter, an Archer, a Biker and a BigFighter, in that order.
    Start("[" +
          Level("Normal", R"({"waveIndex": 0, "enemiesOnLevel": 3,
        "modificators": [{"enemy": 0, "parametrModificators": [{"parametr": "Health", "value": 100}]}],
        "commands": [{"type": "NodeSpawnGroupEnemy", "enemies": [{"key": 0}, {"key": 0, "isHard": true},
                      {"key": 1}, {"key": 14}, {"key": 2}], "directions": [0, 1, 0, 1, 0], "offsets": [3, 3, 3, 3, 3],
                      "bossID": 14}]})",
                R"(, "IsHard": true)") +
          "]");
    auto& table = *Orvik::Data::DB::Instance()->enemies();
    for (Kind kind : {Kind::Fighter, Kind::Archer}) {
        // The Archer gets the same factors as the Fighter although it is expected to ignore them;
        // with no factors in its row, unchanged stats would prove nothing.
        table.GetItem(kind).hardLevelParameters = {{::ParametrType::Health, 2}, {::ParametrType::Damage, 5}};
        table.GetItem(kind).hardEnemyParameters = {{::ParametrType::Health, 3}};
    }
    // Takes away the template while the script still asks for the kind, which is the case to be
    // skipped.
    std::erase_if(location->EnemyContainers(),
                  [](const EnemyContainer& c) { return c.key == Kind::BigFighter; });
    engine::Log::Clear();
    // The spawn command is launched directly, so neither the wave widget nor the runner takes
    // part.
    auto& spawn = *Orvik::Data::DB::Instance()->progression()->GetLevel(0).waves[0].commands[0];
    engine::Flow flow;
    runtime->StartRoutine(spawn.Launch(flow, location));
    // Six frames are enough for the five entries at one a frame.
    Step(6);
    ASSERT_EQ(location->Enemies().size(), 4u) << "one enemy a frame; the kind without a template skipped";
    EXPECT_NE(LineOf("no template for BigFighter"), -1);
    // The list keeps the order of the script, so the index tells which entry an enemy came from.
    Enemy& plain = *location->Enemies()[0];
    Enemy& hard = *location->Enemies()[1];
    Enemy& archer = *location->Enemies()[2];
    Enemy& biker = *location->Enemies()[3];
    // 100 from the override times 2 for the hard level.
    EXPECT_FLOAT_EQ(plain._health.Value(), 200) << "override times the hard-level factor";
    // 100 * 2 * 3, as the two factors multiply and do not add.
    EXPECT_FLOAT_EQ(hard._health.Value(), 600) << "and the hard-enemy factor on top";
    // Each kind's template carries its own stats.
    Enemy& fighterTemplate = *table.GetItem(Kind::Fighter).Template->GetComponent<Enemy>();
    Enemy& archerTemplate = *table.GetItem(Kind::Archer).Template->GetComponent<Enemy>();
    EXPECT_FLOAT_EQ(plain._damage.Value(), fighterTemplate._damage.Value() * 5)
        << "an overridden kind's other stats take the factor too";
    // A factor of 2 is set for this kind in the table, so equal health shows that the hard-level
    // factor was not applied.
    const float archerHealth = archer._health.Value();
    EXPECT_FLOAT_EQ(archerHealth, archerTemplate._health.Value())
        << "a kind the wave does not override keeps its stats";
    // The command names no layer for either enemy, so the 10 comes with the kind, while a Fighter
    // stays on 0.
    EXPECT_EQ(biker.Layer(), 10);
    EXPECT_EQ(plain.Layer(), 0);
    // The command's bossID is 14, the Biker's key, and the enemy of that kind is the one marked.
    EXPECT_TRUE(biker.isGoldMoney);
    EXPECT_FALSE(plain.isGoldMoney);
    // Spawning a kind also records it in the save as met, even though nothing has been fought yet.
    const auto& met = Inventory::Instance()->openedEnemies.Value();
    EXPECT_NE(std::find(met.begin(), met.end(), Kind::Biker), met.end());
}

}  // namespace
