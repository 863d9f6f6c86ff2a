/*
 * Checks what the ResultSequence, DeathSequence and AbilitySequence nodes do to the save, the time
 * scale, the popups and the log when a level ends. Start writes the level data, saves the
 * completion, loads the game scene and then puts a small graph with the tested node in place of
 * the running one; Run sends the source's event, and the flow enters the node from there. A test
 * sets hasDied, CurrentLevel or the inventory between Start and Run, because Start loads the scene
 * again. Results are read at once, or after stepping frames where the node pauses or waits for a
 * popup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/super_punch_meter.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/ui/popup_countdown.h"
#include "game/ui/popup_revive.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::UI::Composition;
using Orvik::UI::ScreenType;
using Orvik::UI::UIManager;

// Start places its levels at list position 0, so the progression events checked below carry this
// first entry's id and title joined as LOCATION_1_Downtown.
const char* kLocations = R"([
    {"itemId": "LOCATION_1", "title": "Downtown", "so": "@graphs/location"},
    {"itemId": "BONUS_LOCATION_0", "title": "Vault", "so": "@graphs/location"}])";

// A source leading into `node` (id "node"), whose "Out", when it has one, leads to the probe "out".
std::string Through(const std::string& type) {
    // Only the connection from the source is written here. Start adds the one from "Out" to the
    // probe for DeathSequence, so that the graph of another node type names no output it may lack.
    return R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"}, {"id": "node", "type": ")" +
           type + R"("}, {"id": "out", "type": "TestFlowProbe"}],
        "connections": [{"from": "source", "output": "Out", "to": "node", "input": "In"}]})";
}

// Holds the Runtime and the running graph of the current Start. A test that loops over cases calls
// Start for each one, so a case does not go on with the graph stopped by the case before it.
class LevelEndTest : public LevelGraphFixture {
protected:
    // Levels of these types, in order, the saved completion at `completed`, the game scene
    // loaded and `type` between a source and the probe.
    // Level 4 (index 4) is an ability level, the others normal ones.
    void Start(const std::string& type, int completed) {
        // Fifteen levels, indices 0 to 14, leave further levels after the highest completion used
        // here, 11. The comma is written before every entry but the first, which keeps the JSON
        // list valid.
        std::string levels = "[";
        for (int i = 0; i < 15; ++i)
            levels += std::string(i ? "," : "") + R"({"type": ")" + (i == 4 ? "Ability" : "Normal") +
                      R"(", "levelIndex": )" + std::to_string(i) + R"(, "location": 0})";
        // The data and the saved completion must be in place before LoadMenu, because the level
        // and its location are picked while the scene loads.
        WriteData(kLocations, levels + "]");
        inventory().completion.Value().level = completed;
        inventory().completion.Save();
        runtime = LoadMenu();
        // The graph text ends with the connections list, so the last "]}" marks that list's end.
        // Inserting before it, with a leading comma, appends a second connection.
        std::string graph = Through(type);
        if (type == "DeathSequence")
            graph.insert(graph.rfind("]}"),
                         R"(, {"from": "node", "output": "Out", "to": "out", "input": "In"})");
        location = StartGraph(*runtime, "end", graph);
        // A fatal assertion can only leave a function that returns void, which is why Start hands
        // its results over through the fields.
        ASSERT_NE(location, nullptr);
    }
    static Inventory& inventory() { return *Inventory::Instance(); }
    // The source counts what it sends, so the first Run after a Start sends a flow marked 1.
    void Run() { location->SendEvent<FlowSource>(); }
    FlowProbe& Out() { return Probe(*location, "out"); }
    Orvik::UI::PopupRevive* Revive() { return UIManager::Instance()->GetScreen<Orvik::UI::PopupRevive>(); }

    // Both pointers are set by Start and belong to the scene it loaded; they are null until then.
    Runtime* runtime = nullptr;
    Location* location = nullptr;
};

TEST_F(LevelEndTest,
       AResultResetsBoostersAndTimeAndAdvancesTheCompletionOnlyAfterAWonLevelThatIsNoAbilityLevel) {
    // The level is both the saved completion and the one being played. A won level 3 moves the
    // completion to 4, a lost one leaves it at 3, and level 4 stays at 4 even when won.
    const struct {
        int level;
        bool died;
        int completionAfter;
        bool reported;
    } cases[] = {
        {3, false, 4, true},
        {4, false, 4, false},  // an ability level's completion comes from its reward pick
        {3, true, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.died ? " lost" : " won"));
        Start("ResultSequence", c.level);
        // The booster starts at level 2. The reset keeps the entry and sets its level to 0, so
        // at(0) must still find it afterwards.
        inventory().boosterStatus.Value().boosters = {{2, Orvik::Data::BoosterData::ItemID{}}};
        // No hero is made in this test, so there is no meter to read and the saved fill has to
        // survive the result unchanged.
        inventory().completion.Value().superPunchFill = 0.25f;
        runtime->CurrentLevel = c.level;
        runtime->hasDied = c.died;
        TimeManager::Instance()->SetTimeScale("slow motion", 0.2f);
        // The log goes on growing across the cases, so the searches start at the first line
        // written after this point and cannot match an earlier case.
        const int from = static_cast<int>(engine::Log::Lines().size());
        Run();
        EXPECT_EQ(inventory().boosterStatus.Value().boosters.at(0).level, 0);
        EXPECT_EQ(inventory().completion.Value().level, c.completionAfter);
        EXPECT_FLOAT_EQ(inventory().completion.Value().superPunchFill, 0.25f) << "the fill is kept";
        EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1.0f);
        EXPECT_TRUE(location->IsStopped());
        EXPECT_EQ(LineOf("LogToBoth Level_finish", from) != -1, c.reported);
        // Progression events count levels from one: index 3 is reported as level_4.
        EXPECT_EQ(LineOf(c.died ? "LogGAProgressionEvent Fail LOCATION_1_Downtown level_4"
                                : "LogGAProgressionEvent Complete LOCATION_1_Downtown level_4",
                         from) != -1,
                  c.reported);
        // The win result also appears for the ability level, although that one is not reported as
        // finished.
        EXPECT_EQ(LineOf("->GAME_WIN_RESULT", from) != -1, !c.died);
    }
}

TEST_F(LevelEndTest, AResultSavesTheFillOfTheHerosMeterWonOrLost) {
    for (const bool died : {false, true}) {
        SCOPED_TRACE(died ? "lost" : "won");
        Start("ResultSequence", 2);
        inventory().completion.Value().superPunchFill = 0.25f;
        auto* hero =
            location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"), {0, 0, 1});
        // A frame has to run before the new hero's meter is asked for; the assertion below stops
        // the test if it is still missing.
        Step();
        ASSERT_NE(hero->superPunchMeter(), nullptr);
        // The meter's 0.6 differs from the saved 0.25, so the value found after Run shows which of
        // the two was kept.
        hero->superPunchMeter()->fill = 0.6f;
        runtime->CurrentLevel = 2;
        runtime->hasDied = died;
        Run();
        EXPECT_FLOAT_EQ(inventory().completion.Value().superPunchFill, 0.6f);
        // Only the completion depends on the outcome: 2 becomes 3 after a win and stays 2 after a
        // death, while the fill is saved both times.
        EXPECT_EQ(inventory().completion.Value().level, died ? 2 : 3);
    }
}

// A kill between the level's booking and the win screen's grant must not keep one without the
// other: everything the result writes, the free superpower with it, is one batch of the store.
TEST_F(LevelEndTest, AWinIsWrittenInOneBatchWithTheSuperpowerItGrants) {
    for (const int level : {3, 4}) {
        SCOPED_TRACE(level == 4 ? "ability level" : "normal level");
        Start("ResultSequence", level);
        if (level == 4) {
            // The ability level books itself and leads on to the result in the same frame.
            std::string graph = Through("AbilitySequence");
            // Searching backwards from the "connections" key finds the bracket that closes the
            // nodes list, so the result node is appended there. The later insert uses the end of
            // the text instead, because that is where the connections list closes.
            graph.insert(graph.rfind(']', graph.find("\"connections\"")),
                         R"(, {"id": "result", "type": "ResultSequence"})");
            graph.insert(graph.rfind("]}"),
                         R"(, {"from": "node", "output": "Out", "to": "result", "input": "In"})");
            location = StartGraph(*runtime, "ability_end", graph);
            ASSERT_NE(location, nullptr);
        }
        auto& table = *Orvik::Data::DB::Instance()->superpowers();
        // The table's one row names DEBRIS and the player is given an empty list of superpowers,
        // so finding DEBRIS afterwards shows that the result granted it. The deltas are derived
        // from this table and must be set after it.
        table.superpowerProgressions = {{1, false, Orvik::Data::SuperpowerData::ItemID::DEBRIS, false}};
        inventory().superpowersDeltas.SetValue(table.GetSuperpowersDeltas());
        inventory().superpowers.SetValue({});
        inventory().superpowersShown.SetValue(0);
        runtime->CurrentLevel = level;
        // The recording store is put in only after the setup, so that its list of calls begins
        // with what Run writes. Switching earlier would put the setup's own writes in front of the
        // batch.
        auto& store = engine::Prefs::UseInMemory();
        Run();
        const auto& calls = store.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().op, engine::PrefsCall::Op::BeginBatch);
        // Batches may nest, so the depth is counted: Begin, Begin, Commit, Commit gives 1, 2, 1,
        // 0. Only the return to 0 ends the outermost batch.
        int depth = 0;
        std::vector<std::string> keys;
        for (const auto& call : calls) {
            if (call.op == engine::PrefsCall::Op::BeginBatch) ++depth;
            if (call.op == engine::PrefsCall::Op::CommitBatch) --depth;
            if (call.op == engine::PrefsCall::Op::Set) {
                EXPECT_GT(depth, 0) << call.key << " written outside the batch";
                keys.push_back(call.key);
            }
            // Stops at the outermost commit, so keys written by a later batch are not collected
            // and cannot satisfy the check below.
            if (depth == 0) break;
        }
        // The loop also ends when the calls run out; a depth above 0 then means that a batch was
        // begun but not committed.
        EXPECT_EQ(depth, 0);
        for (const char* key : {"COMPLETION", "SUPERPOWERS", "boostersStatus"})
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        // Comparing the whole list also catches a superpower granted twice, which matters where
        // the ability node leads on to the result.
        EXPECT_EQ(inventory().superpowers.Value(), std::vector<Orvik::Data::SuperpowerData::ItemID>{
                                                       Orvik::Data::SuperpowerData::ItemID::DEBRIS});
    }
}

TEST_F(LevelEndTest, TheAttributionEventNamesTheOneBasedLevelJustWonWhenItIsListed) {
    // Index 10 is level 11 counted from one, which sends no event; index 11 is level 12, which
    // does.
    for (const int completed : {10, 11}) {
        SCOPED_TRACE(completed);
        Start("ResultSequence", completed);
        runtime->CurrentLevel = completed;
        const int from = static_cast<int>(engine::Log::Lines().size());
        Run();
        EXPECT_EQ(LineOf("LogToAF af_level_achieved", from) != -1, completed == 11);
        if (completed == 11) {
            EXPECT_NE(LineOf("LogToAF af_level_achieved12", from), -1);
        }
    }
}

TEST_F(LevelEndTest, AWonLevelStopsTheWaveFlowOnRuntime) {
    Start("ResultSequence", 0);
    bool ranOn = false;
    // The routine waits for the next frame, so it has not finished when Run ends the level. The
    // three steps afterwards would let it set ranOn if the Runtime's routines had not been
    // stopped.
    runtime->StartRoutine([&]() -> engine::Routine {
        co_await engine::NextFrame();
        ranOn = true;
    });
    Run();
    Step(3);
    EXPECT_FALSE(ranOn);
}

TEST_F(LevelEndTest, AFirstSessionDeathGetsNoOfferAndEndsTheLevelAfterThePauseOfRealTime) {
    Start("DeathSequence", 0);
    inventory().ftueState.SetValue(Inventory::FTUEState::FIRST_SESSION);
    // With game time at zero, a pause counted in game time would not end; the arrival below
    // therefore shows that real time is counted.
    TimeManager::Instance()->SetTimeScale("frozen", 0.0f);
    const double start = engine::Time::unscaledTime();
    Run();
    EXPECT_TRUE(location->IsPaused());
    // The limit of 120 frames is about two seconds, twice the expected pause. The tolerance of
    // 0.05 s below is three frames at 60 a second.
    ASSERT_TRUE(StepUntil([this] { return !Out().arrivals.empty(); }, 120));
    EXPECT_NEAR(Out().arrivals[0].unscaledTime - start, 1.0, 0.05);
    // Mark 1 is the number the source wrote, so the flow that went in comes out after the pause
    // with its parameters.
    EXPECT_EQ(Out().arrivals[0].mark, 1);
    EXPECT_FALSE(location->IsPaused());
    EXPECT_TRUE(runtime->hasDied);
    EXPECT_FALSE(UIManager::Instance()->PopupPresent(ScreenType::POPUP_REVIVE));
    // A first-session death ends the level but is not added to the loss count.
    EXPECT_EQ(inventory().analytics.Value().loseCount, 0);
}

TEST_F(LevelEndTest, ADeclinedReviveCountsTheLossAndLeadsOnOnlyAfterThePopupHasHidden) {
    Start("DeathSequence", 0);
    inventory().ftueState.SetValue(Inventory::FTUEState::NONE);
    Run();
    // At 60 frames a second, 59 steps end just short of the one-second pause, so the offer must
    // not be up yet.
    Step(59);
    EXPECT_FALSE(UIManager::Instance()->PopupPresent(ScreenType::POPUP_REVIVE));
    ASSERT_TRUE(StepUntil([this] { return Revive()->Shown(); }, 60));
    // The one revive is used up when the offer is shown, not when it is accepted; a later death
    // finds wasRevive set and gets no offer.
    EXPECT_TRUE(runtime->wasRevive);
    EXPECT_TRUE(Out().arrivals.empty());

    // Declining books the loss and the death within the call itself, but the flow waits for the
    // popup to hide. Leading on earlier would let the next node run with the popup still on
    // screen.
    Revive()->Decline();
    EXPECT_EQ(inventory().analytics.Value().loseCount, 1);
    EXPECT_TRUE(runtime->hasDied);
    EXPECT_TRUE(Out().arrivals.empty()) << "not before the hide";
    ASSERT_TRUE(StepUntil([this] { return !Out().arrivals.empty(); }, 120));
    EXPECT_FALSE(Revive()->gameObject()->activeSelf());
    EXPECT_NE(LineOf("PopupRevive: False"), -1);
}

TEST_F(LevelEndTest, ADeclineAfterThePopupWasClosedStillLeadsOn) {
    Start("DeathSequence", 0);
    inventory().ftueState.SetValue(Inventory::FTUEState::NONE);
    Run();
    ASSERT_TRUE(StepUntil([this] { return Revive()->Shown(); }, 120));
    // The popup is already hidden when the answer comes, so there is no hide left to wait for. The
    // flow must go on within Decline, without a step, and exactly once.
    UIManager::Instance()->HidePopupInstant(ScreenType::POPUP_REVIVE);
    Revive()->Decline();
    EXPECT_EQ(Out().arrivals.size(), 1u);
}

TEST_F(LevelEndTest, ASecondDeathIsCountedBeforeThePauseAndGetsNoOffer) {
    Start("DeathSequence", 0);
    inventory().ftueState.SetValue(Inventory::FTUEState::NONE);
    // Marks the revive as already offered in this level, which is what makes this death the second
    // one.
    runtime->wasRevive = true;
    Run();
    EXPECT_EQ(inventory().analytics.Value().loseCount, 1);
    EXPECT_TRUE(Out().arrivals.empty());
    ASSERT_TRUE(StepUntil([this] { return !Out().arrivals.empty(); }, 120));
    EXPECT_FALSE(UIManager::Instance()->PopupPresent(ScreenType::POPUP_REVIVE));
    // Checked again after the pause, because the loss was already counted before it and must not
    // be added a second time.
    EXPECT_EQ(inventory().analytics.Value().loseCount, 1);
}

TEST_F(LevelEndTest, AGrantedReviveCountsDownOnRealTimeWithTheGameStoppedThenGivesBackGraphAndInput) {
    Start("DeathSequence", 0);
    inventory().ftueState.SetValue(Inventory::FTUEState::NONE);
    Run();
    ASSERT_TRUE(StepUntil([this] { return Revive()->Shown(); }, 120));
    // Input is switched off by hand so that its return can serve as the sign that the countdown
    // has ended.
    runtime->inputEnabled = false;
    Revive()->Revive();  // the simulated video succeeds after a real second
    ASSERT_TRUE(
        StepUntil([] { return UIManager::Instance()->PopupPresent(ScreenType::POPUP_COUNTDOWN); }, 120));
    EXPECT_NE(LineOf("PopupRevive: True"), -1);
    EXPECT_FALSE(UIManager::Instance()->PopupPresent(ScreenType::POPUP_REVIVE));
    EXPECT_FALSE(location->IsPaused());
    // Timing starts when the countdown popup is present, not at the request for the video, so the
    // second the video takes is left out.
    const double start = engine::Time::unscaledTime();
    Step(2);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 0.0f) << "frozen while it counts";
    ASSERT_TRUE(StepUntil([this] { return runtime->inputEnabled; }, 400));
    // The lower bound is 2.5 s less three frames, or 2.45 s. It is measured in real time because
    // the game's time scale is 0 while the countdown runs.
    EXPECT_GE(engine::Time::unscaledTime() - start, 2.5 - 0.05);
    EXPECT_FLOAT_EQ(TimeManager::Instance()->TimeScale(), 1.0f);
    EXPECT_TRUE(Out().arrivals.empty()) << "a revived level goes on";
    EXPECT_FALSE(runtime->hasDied);
}

}  // namespace
