/*
 * Runs the hard level's lobby and the talent blow as nodes of a location's flow graph. The first
 * fixture writes its own graph and tables, in which probes record when the flow leaves by which
 * exit. A level goes from launch through spawn and FTUE into the lobby of its kind, waits there
 * for Play and then leaves by Out, while TalentOut is the side road of a talent upgrade. In that
 * graph the roads back from a talent end in probes, so a test that needs the return calls the
 * input itself. The last fixture uses the shipped graph, where the flow comes back by itself.
 */
#include "game/flow/hard_level_cutscene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/graph/port.h"
#include "game/combat/character.h"
#include "game/combat/damage_visualizer.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/flow/cutscene.h"
#include "game/flow/eye.h"
#include "game/flow/talent_cutscene.h"
#include "game/save/inventory.h"
#include "game/ui/results/screen_booster.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::FX::DamageVisualizer;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::Cutscene;
using Orvik::RuntimeFlow::Enemy;
using Orvik::RuntimeFlow::HardLevelCutscene;
using Orvik::UI::UIManager;
using Kind = Orvik::Data::EnemiesData::ItemID;
using FTUEState = Inventory::FTUEState;

// The order matters: the tests take the first enemy in the location's list as the left one and the
// second as the right one.
const char* kFighterEachSide = R"([{"anchor": "Left", "point": [1, 0], "key": "Fighter"},
                                   {"anchor": "Right", "point": [1, 0], "key": "Fighter"}])";

// The level's road from the landing to either lobby, the talent blow between them, and probes on
// every exit; `enemies` is the hard lobby's list.
std::string Graph(const std::string& enemies) {
    // The enemies text is pasted in as raw JSON, so it must be a complete list, "[]" for none.
    // Play's exit is wired to both lobbies, of which FTUE has begun one. Only the normal lobby's
    // TalentOut leads to the talent node; the hard lobby's ends in a probe.
    return R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "nodes": [{"id": "launch", "type": "LaunchLocation"},
              {"id": "spawn", "type": "SpawnCharacter", "character": "@templates/hero"},
              {"id": "ftue", "type": "FTUE"},
              {"id": "lobby", "type": "Cutscene"},
              {"id": "hard_lobby", "type": "HardLevelCutscene", "enemies": )" +
           enemies + R"(},
              {"id": "talent", "type": "TalentCutscene"},
              {"id": "play", "type": "Play"},
              {"id": "out", "type": "TestFlowProbe"},
              {"id": "talentOut", "type": "TestFlowProbe"},
              {"id": "cutsceneOut", "type": "TestFlowProbe"},
              {"id": "hardLevelOut", "type": "TestFlowProbe"}],
    "connections": [{"from": "launch", "output": "Launch", "to": "spawn", "input": "In"},
                    {"from": "spawn", "output": "Out", "to": "ftue", "input": "In"},
                    {"from": "ftue", "output": "Normal", "to": "lobby", "input": "BeginScene"},
                    {"from": "ftue", "output": "Hard", "to": "hard_lobby", "input": "BeginScene"},
                    {"from": "play", "output": "Out", "to": "lobby", "input": "Start"},
                    {"from": "play", "output": "Out", "to": "hard_lobby", "input": "Start"},
                    {"from": "lobby", "output": "Out", "to": "out", "input": "In"},
                    {"from": "hard_lobby", "output": "Out", "to": "out", "input": "In"},
                    {"from": "hard_lobby", "output": "TalentOut", "to": "talentOut", "input": "In"},
                    {"from": "lobby", "output": "TalentOut", "to": "talent", "input": "Start"},
                    {"from": "talent", "output": "CutsceneOut", "to": "cutsceneOut", "input": "In"},
                    {"from": "talent", "output": "HardLevelOut", "to": "hardLevelOut", "input": "In"}]})";
}

// One street; level 0 is normal, level 1 hard.
class HardLevelCutsceneTest : public LevelGraphFixture {
protected:
    // Starts the level on the graph and steps until the level's lobby waits for Play.
    void Start(int level, const std::string& enemies = kFighterEachSide) {
        // Before the save: its first use loads the tables and with them the graph.
        Write("graphs/location.json", Graph(enemies));
        // Both levels share the one location and differ only in IsHard, so a difference between
        // them comes from the level's kind.
        WriteData(
            R"([{"itemId": "LOCATION_1", "so": "@graphs/location", "world": "@templates/worlds/location_1",
                       "positionsCharacter": [6]}])",
            R"([{"type": "Normal", "levelIndex": 0, "location": 0},
                      {"type": "Normal", "levelIndex": 1, "location": 0, "IsHard": true}])");
        // With FIRST_SESSION the FTUE node would take its fight exit, which this graph does not
        // connect, and neither lobby would begin.
        Inventory::Instance()->ftueState.SetValue(FTUEState::NONE);
        // A player past level 0 without a group would be wiped by the analytics start.
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
        // The value is changed in place, so Save has to follow, and both must come before LoadMenu
        // builds the location for that level.
        Inventory::Instance()->completion.Value().level = level;
        Inventory::Instance()->completion.Save();
        location = LoadMenu()->CurrentLocation();
        hero = location->Character();
        // Both lobbies are looked up whatever the level, since some tests use the one that is not
        // running.
        lobby = location->GetNode<Cutscene>();
        hardLobby = location->GetNode<HardLevelCutscene>();
        // The limit is 200 frames; a lobby that does not get to its wait fails here and not in
        // some later check.
        ASSERT_TRUE(StepUntil(
            [&] { return level == 1 ? hardLobby->IsWaitingStart() : lobby->IsWaitingStart(); }, 200));
        // Read again, because the spawn node makes the hero during the steps above.
        hero = location->Character();
    }
    // The location keeps its dead in the list, so its size alone does not tell who is left. Empty
    // handles are skipped too.
    std::vector<Enemy*> Living() const {
        std::vector<Enemy*> living;
        for (const auto& enemy : location->Enemies())
            if (Enemy* live = enemy.get(); live && !live->IsDead()) living.push_back(live);
        return living;
    }
    const std::vector<FlowProbe::Arrival>& Arrivals(const std::string& probe) {
        return Probe(*location, probe).arrivals;
    }
    // Takes the place of the graph's connection back from the talent node: the input is called
    // directly with a fresh flow.
    void StartFromTalent() {
        engine::Flow flow;
        ASSERT_TRUE(static_cast<engine::FlowInput*>(hardLobby->FindInput("StartFromTalent"))->Call(flow));
    }

    // All four are borrowed from the loaded location and are set anew by each Start.
    Location* location = nullptr;
    Character* hero = nullptr;
    Cutscene* lobby = nullptr;
    HardLevelCutscene* hardLobby = nullptr;
};

// Goes through three phases: the lobby, where blows do no harm; Play, which makes the enemies
// mortal; and the exit, by which everything the lobby changed must be back as it was.
TEST_F(HardLevelCutsceneTest, TheHeroPunchesInvulnerableEnemiesOnBothSidesUntilPlayThenKillsThemAndLeaves) {
    Start(1);
    ASSERT_EQ(location->Enemies().size(), 2u);
    const float x = hero->Position().x;
    Enemy* left = location->Enemies()[0].get();
    Enemy* right = location->Enemies()[1].get();
    EXPECT_LT(left->Position().x, x);
    EXPECT_GT(right->Position().x, x);
    for (Enemy* enemy : {left, right}) {
        EXPECT_TRUE(enemy->IsGod);
        EXPECT_FALSE(enemy->IsDropMoney);
    }
    EXPECT_TRUE(hero->IsGod());
    EXPECT_EQ(hero->Animator()->runtimeAnimatorController(), hero->characterIngameAnimator.get())
        << "the lobby's controller has no punches";
    EXPECT_FALSE(DamageVisualizer::Instance()->gameObject()->activeSelf());
    EXPECT_NE(Eye::Instance()->Proxy(), nullptr) << "the lobby holds the camera on its pose";

    bool tappedLeft = false, tappedRight = false;
    // Six seconds of frames. The hero's taps are gathered at each one, and a negative x counts as
    // the left side.
    for (int i = 0; i < 60 * 6; ++i) {
        Step();
        for (const auto& tap : hero->Actions()) (tap.x < 0 ? tappedLeft : tappedRight) = true;
    }
    EXPECT_TRUE(tappedLeft);
    EXPECT_TRUE(tappedRight);
    EXPECT_TRUE(UIManager::Instance()->inputAllowed) << "the launch closed the UI's input; Play needs it";
    EXPECT_EQ(Living().size(), 2u) << "the lobby's punches harm no one";
    EXPECT_TRUE(Arrivals("out").empty());

    location->Runtime()->Play();
    ASSERT_TRUE(StepUntil([&] { return !left->IsGod; }, 60));
    EXPECT_FALSE(right->IsGod);
    // One point of health and the raised force go together: the next blow that lands should kill.
    for (Enemy* enemy : Living()) EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 1);
    EXPECT_FLOAT_EQ(hero->ForceMultiply(), hardLobby->forceMultiply);
    EXPECT_FALSE(location->Runtime()->IsMuteRuntimeSound());

    // The exit must wait for the kills, so by the arrival no enemy is alive, and force, input,
    // damage numbers and camera are back to normal.
    ASSERT_TRUE(StepUntil([&] { return !Arrivals("out").empty(); }, 60 * 20));
    EXPECT_EQ(Eye::Instance()->Proxy(), nullptr) << "the fight gave the camera back to the hero";
    EXPECT_TRUE(Living().empty());
    EXPECT_FLOAT_EQ(hero->ForceMultiply(), 1);
    EXPECT_TRUE(location->Runtime()->inputEnabled);
    EXPECT_TRUE(UIManager::Instance()->inputAllowed);
    EXPECT_TRUE(DamageVisualizer::Instance()->gameObject()->activeSelf());
}

TEST_F(HardLevelCutsceneTest, WithoutEnemiesAPlayBeforeTheWaitLeavesRightAfterItWithoutATap) {
    Start(1, "[]");
    // Taken as soon as the lobby waits, with Play on the next line. The early Play must be
    // remembered, and the exit must come at waitFight, not before.
    const double begun = engine::Time::unscaledTime();
    location->Runtime()->Play();
    ASSERT_TRUE(StepUntil([&] { return !Arrivals("out").empty(); }, 120));
    // Measured on the unscaled clock, so a change of time scale cannot shift the result; two
    // frames of tolerance cover the stepping.
    EXPECT_NEAR(Arrivals("out")[0].unscaledTime - begun, hardLobby->waitFight, 2.0 / 60);
    EXPECT_TRUE(location->Enemies().empty());
    EXPECT_EQ(hero->QueuedTaps(), 0u);
    EXPECT_TRUE(location->Runtime()->inputEnabled);
}

TEST_F(HardLevelCutsceneTest, ComingBackFromATalentRestocksOnlyTheSidesLeftEmptyAndWaitsForPlayAgain) {
    Start(1);
    ASSERT_EQ(location->Enemies().size(), 2u);
    // Leaves the lobby by its side exit. Until StartFromTalent brings the flow back, it must not
    // count as waiting for Play.
    hardLobby->TalentOut();
    EXPECT_EQ(Arrivals("talentOut").size(), 1u);
    Step(5);
    EXPECT_FALSE(hardLobby->IsWaitingStart());

    StartFromTalent();
    // 90 frames, a second and a half, give a restock time to happen, so the unchanged count of 2
    // means something.
    Step(90);
    EXPECT_TRUE(hardLobby->IsWaitingStart());
    EXPECT_EQ(location->Enemies().size(), 2u) << "both sides still held their enemy";

    Enemy* left = location->Enemies()[0].get();
    // Without this the enemy would still be invulnerable, and damage equal to its whole health
    // would not kill it.
    left->IsGod = false;
    left->AddDamage(left->Health().CurrentValue(), hero, Orvik::RuntimeFlow::AttackType::NORMAL, false,
                    false);
    ASSERT_TRUE(left->IsDead());
    hardLobby->TalentOut();
    StartFromTalent();
    Step();
    // The dead enemy keeps its place, so 2 becomes 3, and the newcomer is appended at index 2.
    ASSERT_EQ(location->Enemies().size(), 3u);
    EXPECT_LT(location->Enemies()[2]->Position().x, hero->Position().x) << "the empty left side";
    EXPECT_TRUE(Arrivals("out").empty());
}

// The blow reaches enemies by their distance from the hero, with the limit itself included: 5
// units on either side are struck, 5.5 are not. The exit then follows the level's kind, although
// the same lobby node starts it in both rows.
TEST_F(HardLevelCutsceneTest, TheTalentBlowKillsWithinFiveUnitsAndReturnsToTheLobbyOfTheLevelsKind) {
    const struct {
        int level;
        const char* exit;
        const char* other;
    } cases[] = {{0, "cutsceneOut", "hardLevelOut"}, {1, "hardLevelOut", "cutsceneOut"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // An empty lobby, so the enemies placed below are the only ones the blow can find.
        Start(c.level, "[]");
        engine::Vector3 at = hero->Position();
        // With the hero at 20, the outer struck enemies stand at exactly 15 and 25, values a float
        // holds without rounding, so the test at the limit is exact.
        at.x = 20;
        hero->transform()->SetPosition(at);
        const float offsets[] = {-5, 5, 4, -5.5f, 5.5f};
        const bool struck[] = {true, true, true, false, false};
        std::vector<Enemy*> enemies;
        for (float offset : offsets) {
            Enemy* enemy = location->CreateEnemy(Kind::Fighter, engine::Vector3(20 + offset, 0, 1), -1,
                                                 nullptr, false, "");
            ASSERT_NE(enemy, nullptr);
            // Invulnerable as in the lobby: the blow has to lift this from those it strikes and
            // leave it on the others, which the last check compares.
            enemy->IsGod = true;
            enemy->FreezeMove = true;
            // Placed closer than their queue keeps them: their behaviour would space them out.
            enemy->AI()->SetEnabled(false);
            enemies.push_back(enemy);
        }
        // On the hard level the normal lobby does not run: its exit still leads here.
        const double begun = engine::Time::time();
        lobby->TalentOut();
        Step();
        // The UI's input is closed while the blow runs and must be open again on arrival.
        EXPECT_FALSE(UIManager::Instance()->inputAllowed);
        ASSERT_TRUE(StepUntil([&] { return !Arrivals(c.exit).empty(); }, 120));
        EXPECT_NEAR(Arrivals(c.exit)[0].time - begun, 0.7, 2.0 / 60) << "the pillar's wait and its span";
        EXPECT_TRUE(Arrivals(c.other).empty());
        EXPECT_TRUE(UIManager::Instance()->inputAllowed);
        for (size_t i = 0; i < enemies.size(); ++i) {
            SCOPED_TRACE(offsets[i]);
            EXPECT_EQ(enemies[i]->IsDead(), struck[i]);
            EXPECT_EQ(enemies[i]->IsGod, !struck[i]);
        }
    }
}

}  // namespace

// The shipped graph and tables: level 7 is hard.
class ShippedHardLobbyTest : public LevelGraphFixture {
protected:
    // The save is prepared in the constructor, before a test calls LoadMenu. Levels count from 0,
    // so 6 is the seventh.
    ShippedHardLobbyTest() {
        Inventory& inventory = *Inventory::Instance();
        inventory.ftueState.SetValue(FTUEState::NONE);
        inventory.ABGroupSprint20.SetValue(0);
        inventory.OfferNoAds.SetValue(true);
        inventory.completion.Value().level = 6;
        inventory.completion.Save();
        // The lobby alone: the location's announcer has had its first showing.
        for (auto& status : inventory.locationAnnouncers.Value()) status.shown = true;
        inventory.locationAnnouncers.Save();
    }
    int CountLines(const std::string& text, int from) const {
        int count = 0;
        for (int line = LineOf(text, from); line != -1; line = LineOf(text, line + 1)) ++count;
        return count;
    }
};

// Follows the shipped level from the lobby through a talent upgrade and the booster menu into the
// waves. At each stop it checks that Level_start has not been logged yet, so the waves cannot have
// begun too early.
TEST_F(ShippedHardLobbyTest, TwoLobbyFightersQueueTheWavesWaitForPlayAndATalentRestocksTheLobby) {
    // The log may already hold lines from before, so all searches begin at its present end.
    const int from = static_cast<int>(engine::Log::Lines().size());
    Location* location = LoadMenu()->CurrentLocation();
    auto* hardLobby = location->GetNode<HardLevelCutscene>();
    ASSERT_TRUE(StepUntil([&] { return hardLobby->IsWaitingStart(); }, 300));
    EXPECT_EQ(CountLines("Fighter(Clone): ", from), 2);
    ASSERT_EQ(location->Enemies().size(), 2u);
    // Their spacing nudges the hero at each step; held still, the sides below stay the lobby's own.
    for (const auto& enemy : location->Enemies()) enemy->AI()->SetEnabled(false);
    // Five seconds without Play must not start the waves.
    Step(60 * 5);
    EXPECT_EQ(LineOf("Level_start", from), -1);

    // A talent upgrade: the blow kills those near the hero, who punches on meanwhile (only the
    // normal lobby hears of the upgrade); the hard lobby takes the flow back and restocks.
    const double begun = engine::Time::time();
    location->GetNode<Cutscene>()->TalentOut();
    // More than a second of game time, enough for the 0.7 seconds of the blow and for the flow to
    // come back to the lobby.
    ASSERT_TRUE(StepUntil([&] { return engine::Time::time() - begun > 1; }, 120));
    int killed = 0;
    // Only the first two entries are the original fighters; those that restock the lobby are
    // appended behind them.
    for (size_t i = 0; i < 2; ++i) killed += location->Enemies()[i]->IsDead();
    EXPECT_GE(killed, 1);
    // One newcomer for each one killed: with one dead the list holds 3, with two it holds 4.
    EXPECT_EQ(location->Enemies().size(), 2u + killed);
    int left = 0, right = 0;
    for (const auto& enemy : location->Enemies())
        // By side queue: the fighters walk and strike, so their x alone says little.
        if (!enemy->IsDead() && enemy->EnemyLayer()) ++(enemy->EnemyLayer()->direction < 0 ? left : right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    // Another second shows that the lobby goes on waiting after the return and does not slip into
    // the waves.
    Step(60);
    EXPECT_TRUE(hardLobby->IsWaitingStart());
    EXPECT_EQ(LineOf("Level_start", from), -1);

    // Counted before Play. Wave enemies are appended later, so the entries below this index remain
    // the lobby's own.
    const size_t lobbyEnemies = location->Enemies().size();
    location->Runtime()->Play();
    // The booster box's picker comes first: the waves start once it is left.
    UIManager& ui = *UIManager::Instance();
    ASSERT_TRUE(
        StepUntil([&] { return ui.CurrentComposition() == Orvik::UI::Composition::BOOSTER_MENU; }, 60 * 30));
    EXPECT_EQ(LineOf("Level_start", from), -1);
    // Invoking the button's click leaves the menu without a booster, and only then may the waves
    // start.
    ui.GetScreen<Orvik::UI::ScreenBooster>()->NoThanks->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return LineOf("Level_start", from) != -1; }, 60 * 30));
    // None of the lobby's enemies, the restocked ones included, may live on into the waves.
    for (size_t i = 0; i < lobbyEnemies; ++i) EXPECT_TRUE(location->Enemies()[i]->IsDead());
}
