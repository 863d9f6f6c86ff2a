/*
 * Runs single wave nodes of a level graph between a source and a probe, and checks what they do to
 * the wave number, the gold, the hero and the banner. Start() writes the data, loads the menu,
 * swaps in the test's graph and adds a hero; Run() then fires the source, and the flow reaches the
 * probe through the node under test. The probe records its arrivals with their times, which is how
 * the tests measure a node's delay. Log lines and played sounds show the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/abilities/talent_income.h"
#include "game/combat/character.h"
#include "game/combat/drop.h"
#include "game/flow/layers_override.h"
#include "game/flow/modificator.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::Character;
using Orvik::UI::UIManager;

// A source into `node` (fields given), whose "Out" leads to `next` of type `nextType`.
std::string Graph(const std::string& node, const std::string& nextType) {
    // The text in `node` has to carry the id "node", because the connections refer to it by that
    // name.
    return R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"}, )" +
           node + R"(, {"id": "next", "type": ")" + nextType + R"("}],
        "connections": [{"from": "source", "output": "Out", "to": "node", "input": "In"},
                        {"from": "node", "output": "Out", "to": "next", "input": "In"}]})";
}

// The graph's own wave nodes on a level of their own, with a hero and no enemies.
class WaveNodesTest : public LevelGraphFixture {
protected:
    // The order matters: the data has to be written before LoadMenu reads it, and the hero can be
    // created only once StartGraph has returned the location it belongs to.
    void Start(const std::string& graph) {
        WriteData(R"([{"itemId": "LOCATION_1", "so": "@graphs/location"}])",
                  R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
        Inventory::Instance()->ftueState.SetValue(Inventory::FTUEState::NONE);
        runtime = LoadMenu();
        location = StartGraph(*runtime, "waves", graph);
        ASSERT_NE(location, nullptr);
        hero =
            location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"), {0, 0, 1});
        Step();
        engine::AudioManager::AddSoundGroup({"wave_cleared", "", 0.1f, 4, 1.0f});
    }
    static bool Played(const std::string& sound) {
        const auto played = engine::AudioManager::PlayedSounds();
        return std::find(played.begin(), played.end(), sound) != played.end();
    }
    // The event reaches the graph's source node, whose "Out" starts the flow.
    void Run() { location->SendEvent<FlowSource>(); }
    FlowProbe& Next() { return Probe(*location, "next"); }

    Runtime* runtime = nullptr;
    Location* location = nullptr;
    Character* hero = nullptr;
};

TEST_F(WaveNodesTest, TheFirstWaveIsNumberedOneReportedAndPaysItsGoldWithTheIncomeBoost) {
    for (const float boost : {0.0f, 50.0f}) {
        SCOPED_TRACE(boost);
        Start(
            Graph(R"({"id": "node", "type": "BeginWave", "coins": 15, "delaySpawn": 0.5})", "TestFlowProbe"));
        if (boost > 0) {
            auto income = std::make_unique<Orvik::RuntimeFlow::TalentIncome>();
            // The modifier is a percentage: 50 turns the 15 coins into 15 * 1.5 = 22.5, which is
            // then rounded down. Without the talent the 15 stay as they are.
            income->modifier = boost;
            hero->Abilities().push_back(std::move(income));
        }
        // Switched on by hand so that finding it off below proves that the node cleared it.
        hero->SetIsGod(true);
        // Lines logged before this point are skipped by the search below, so a report from the
        // launch or from the previous pass cannot satisfy it.
        const int from = static_cast<int>(engine::Log::Lines().size());
        Run();
        EXPECT_EQ(runtime->CurrentWave, 1);
        EXPECT_FALSE(hero->IsGod());
        EXPECT_EQ(Orvik::RuntimeFlow::Drop::Instance()->currentWaveEscrow, boost > 0 ? 22 : 15)
            << "floor(22.5) with the boost";
        EXPECT_NE(LineOf("LogToAmp location_0_wave_1_start", from), -1);
        // No frame has been stepped since Run(), so the node led on within the same call. Its
        // delaySpawn did not hold the flow back; that delay is spent in the spawn node, as the
        // next test shows.
        ASSERT_EQ(Next().arrivals.size(), 1u);
        EXPECT_TRUE(location->IsWaveActive());
    }
}

TEST_F(WaveNodesTest, ASpawnNodeMakesNoEnemyAndLeadsOnAfterItsWavesDelay) {
    const char* graph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"},
                  {"id": "begin", "type": "BeginWave", "delaySpawn": 0.5},
                  {"id": "layers", "type": "LayersOverride", "layersOverrides": [{"enemy": "Fighter", "layer": 2}]},
                  {"id": "spawn", "type": "SpawnGroupEnemy", "enemies": [{"anchor": "Left", "key": "Fighter"}]},
                  {"id": "next", "type": "TestFlowProbe"}],
        "connections": [{"from": "source", "output": "Out", "to": "begin", "input": "In"},
                        {"from": "begin", "output": "Out", "to": "layers", "input": "In"},
                        {"from": "layers", "output": "Out", "to": "spawn", "input": "In"},
                        {"from": "spawn", "output": "Out", "to": "next", "input": "In"}]})";
    Start(graph);
    const double begun = engine::Time::time();
    Run();
    ASSERT_TRUE(StepUntil([&] { return !Next().arrivals.empty(); }, 120));
    // Arrivals fall on whole frames, so the delay may be off by one and a half frames, 0.025 s at
    // 60 frames a second.
    EXPECT_NEAR(Next().arrivals.front().time - begun, 0.5, 1.5 / 60);
    EXPECT_TRUE(location->Enemies().empty());
    auto* layers = location->GetNode<Orvik::RuntimeFlow::LayersOverride>();
    EXPECT_EQ(layers->GetLayer(Orvik::Data::EnemiesData::ItemID::Fighter), 2);
    // A kind without an override answers -1, which the caller can tell from a real layer.
    EXPECT_EQ(layers->GetLayer(Orvik::Data::EnemiesData::ItemID::Ninja), -1);
}

TEST_F(WaveNodesTest, AWaveEndsWithItsBannerAndADueLevelUpResolvesAsNoneAfterItsOwnBanner) {
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "level-up due" : "no level-up");
        Start(Graph(R"({"id": "node", "type": "EndWave"})", "TestFlowProbe"));
        // A level-up is due when the kill count matches an entry of this list. The 3 kills set
        // below meet the single entry 3, while an empty list leaves nothing to meet.
        runtime->enemiesToLevelUp = due ? std::vector<int>{3} : std::vector<int>{};
        runtime->SetKilledEnemiesAtWave(3);
        // This graph has no node that opens a wave, so it is opened by hand for the end node to
        // close.
        location->SetIsWaveActive(true);
        const double begun = engine::Time::time();
        Run();
        Step();
        EXPECT_FALSE(location->IsWaveActive());
        EXPECT_TRUE(hero->IsGod());
        ASSERT_TRUE(StepUntil([&] { return !Next().arrivals.empty(); }, 60 * 15));
        EXPECT_TRUE(Played("wave_cleared"));
        const double banner = UIManager::Instance()->notifications->RoundTripTime();
        // The flow leaves after one banner when nothing is due. With a level-up due it takes a
        // pause of 0.2 s and a second banner as well. This is a lower bound; the upper one is the
        // 15 seconds of frames allowed above.
        EXPECT_GE(Next().arrivals.front().time - begun, banner + (due ? 0.2 + banner : 0.0));
        // Both input switches have to be back on by the time the flow has led on, or the next wave
        // would start with a hero that cannot be steered.
        EXPECT_TRUE(UIManager::Instance()->inputAllowed);
        EXPECT_TRUE(runtime->inputEnabled);
    }
}

TEST_F(WaveNodesTest, TheLastWaveBeforeTheResultShowsNoBanner) {
    // The wave node is the same as in the test above. Only the type of the node after it differs,
    // and that alone decides whether the banner is shown.
    Start(Graph(R"({"id": "node", "type": "EndWave"})", "ResultSequence"));
    Run();
    // 90 frames are 1.5 s, enough for a banner to sound but short of the wait before the result.
    Step(90);
    EXPECT_FALSE(Played("wave_cleared"));
    EXPECT_FALSE(location->IsStopped()) << "the result waits for the hero's pose and 4 s more";
}

TEST_F(WaveNodesTest, AStatChangeReadsAsItsValueWithAtMostTwoDecimals) {
    // 12.345 is rounded to two places, giving 12.35, while a whole number loses its decimals: 3
    // reads as "3" and not "3.00".
    Orvik::RuntimeFlow::ParametrModificator change{::ParametrType::Damage, 12.345f};
    EXPECT_EQ(change.ToString(), "12.35");
    change.value = 3;
    EXPECT_EQ(change.ToString(), "3");
}

}  // namespace
