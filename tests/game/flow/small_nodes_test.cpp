/*
 * Runs four small kinds of flow node, an integer switch, a wait, a composition change and a launch
 * branch, inside a loaded menu scene. A test starts a graph in which a source leads through the
 * node to probes, sends an event to the source, steps frames and reads what the probes recorded. A
 * probe keeps its arrivals with time and mark, while FlowProbe::heard is one list shared by the
 * probes, in order of arrival. Send() and Done() work on location, so a graph has to be started
 * and assigned first. At normal time scale sixty steps make one second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/enemies/enemy.h"
#include "game/flow/switch_int_custom.h"
#include "game/flow/wait.h"
#include "game/save/inventory.h"
#include "game/ui/screen.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using Orvik::RuntimeFlow::Enemy;
using Orvik::UI::Composition;
using Orvik::UI::UIManager;
using Heard = std::vector<std::string>;

// gtest builds a new fixture object for each test, so the menu scene is loaded afresh every time.
// The two pointers only refer to objects; nothing here deletes them.
class SmallNodesTest : public LevelGraphFixture {
protected:
    SmallNodesTest() { runtime = LoadMenu(); }

    // A source leading through `node` (its JSON, id "node", input "In") to the probe "done".
    Location* StartThrough(const std::string& name, const std::string& node) {
        // The node text is pasted unchanged between the source and the probe, so it must be one
        // complete JSON object without a trailing comma. It also needs an output called "Out", or
        // the second connection has nothing to start from.
        return StartGraph(*runtime, name,
                          R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "source", "type": "TestFlowSource"}, )" +
                              node + R"(,
                      {"id": "done", "type": "TestFlowProbe"}],
            "connections": [{"from": "source", "output": "Out", "to": "node", "input": "In"},
                            {"from": "node", "output": "Out", "to": "done", "input": "In"}]})");
    }
    // Starts one flow at the graph's source. The marks checked below count these sends: the first
    // flow carries 1, the second 2.
    void Send() { location->SendEvent<FlowSource>(); }
    FlowProbe& Done() { return Probe(*location, "done"); }
    Enemy* MakeEnemy() { return MakeObject("enemy")->AddComponent<Enemy>(); }

    Runtime* runtime = nullptr;
    // Null until a test assigns it. Starting another graph and assigning it here moves Send() and
    // Done() over to that graph.
    Location* location = nullptr;
};

// Each case output and "Default" to a probe of its own; the value comes from the blackboard.
const char* kSwitchGraph = R"({"type": "FlowGraph", "graph": {"type": "Location"},
    "blackboard": [{"name": "index", "type": "int", "value": 0}],
    "nodes": [{"id": "source", "type": "TestFlowSource"},
              {"id": "switch", "type": "SwitchIntCustom", "intCases": [1, 2, 1], "inputs": {"Index": {"variable": "index"}}},
              {"id": "case 0", "type": "TestFlowProbe"}, {"id": "case 1", "type": "TestFlowProbe"},
              {"id": "case 2", "type": "TestFlowProbe"}, {"id": "default", "type": "TestFlowProbe"},
              {"id": "plain", "type": "SwitchIntCustom", "inputs": {"Index": 1}},
              {"id": "plain default", "type": "TestFlowProbe"}],
    "connections": [{"from": "source", "output": "Out", "to": "switch", "input": "In"},
                    {"from": "source", "output": "Out", "to": "plain", "input": "In"},
                    {"from": "switch", "output": "0", "to": "case 0", "input": "In"},
                    {"from": "switch", "output": "1", "to": "case 1", "input": "In"},
                    {"from": "switch", "output": "2", "to": "case 2", "input": "In"},
                    {"from": "switch", "output": "Default", "to": "default", "input": "In"},
                    {"from": "plain", "output": "Default", "to": "plain default", "input": "In"}]})";

// The cases [1, 2, 1] hold the value 1 at positions 0 and 2, so an index of 1 must leave through
// both outputs. Connections name an output by its position, because the name "1" would fit two of
// them. The "plain" switch has no cases at all, so its fixed index 1 leads to "Default" on each
// send.
TEST_F(SmallNodesTest, SwitchIntCustomFiresEveryEqualCaseInListOrderAndDefaultOnlyWhenNoneMatched) {
    location = StartGraph(*runtime, "switch", kSwitchGraph);
    ASSERT_NE(location, nullptr);
    const auto* node = dynamic_cast<Orvik::RuntimeFlow::SwitchIntCustom*>(location->FindNode("switch"));
    ASSERT_NE(node, nullptr);
    // Outputs named by their value, identified by their position.
    std::vector<std::string> outputs;
    // Collects the outputs in port order as name/id; input ports are left out.
    for (const auto& port : node->ports())
        if (!port->IsInput()) outputs.push_back(port->name() + "/" + port->id());
    EXPECT_EQ(outputs, (Heard{"1/0", "2/1", "1/2", "Default/Default"}));

    const struct {
        int value;
        Heard heard;
    } cases[] = {
        {1, {"case 0", "case 2", "plain default"}},
        {2, {"case 1", "plain default"}},
        {5, {"default", "plain default"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The switch's Index input is bound to this variable, so the running graph picks up the
        // new value without being started again.
        location->blackboard().SetVariable("index", c.value);
        // The list is shared and keeps growing, so it is emptied to compare the arrivals of this
        // send alone.
        FlowProbe::heard.clear();
        Send();
        EXPECT_EQ(FlowProbe::heard, c.heard) << "read when the flow arrives";
    }
    EXPECT_EQ(Probe(*location, "case 2").arrivals.at(0).mark, 1) << "the same flow goes on";
}

TEST_F(SmallNodesTest, TheTimerWaitRunsOnGameTimeAndHoldsItsFlowWhileTheGraphIsPaused) {
    location = StartThrough("timer", R"({"id": "node", "type": "Orvik.RuntimeFlow.Wait", "timer": 1})");
    ASSERT_NE(location, nullptr);
    const double start = engine::Time::time();
    Send();
    // 59 frames are just short of the one-second timer; the single step after them is the sixtieth
    // and lets the flow out.
    Step(59);
    EXPECT_TRUE(Done().arrivals.empty());
    Step();
    ASSERT_EQ(Done().arrivals.size(), 1u);
    EXPECT_NEAR(Done().arrivals[0].time - start, 1.0, 1e-6);
    EXPECT_EQ(Done().arrivals[0].mark, 1);

    // At time scale 0 the second stands still.
    TimeManager::Instance()->SetTimeScale("test", 0.0f);
    // The wait begins with the clock already stopped, so 120 frames use up none of its second. The
    // full second is still ahead when the scale's owner is removed.
    Send();
    Step(120);
    EXPECT_EQ(Done().arrivals.size(), 1u);
    TimeManager::Instance()->RemoveOwner("test");

    // The second runs down on Runtime while the graph is paused; the flow then waits for the
    // graph and leads on in the frame after it runs again.
    Step(30);
    runtime->Pause();
    // Half of the second passed in the 30 frames before the pause. These 60 frames outlast the
    // other half, yet the flow must not arrive until the graph resumes.
    Step(60);
    EXPECT_EQ(Done().arrivals.size(), 1u);
    runtime->Resume();
    Step();
    ASSERT_EQ(Done().arrivals.size(), 2u);
    EXPECT_EQ(Done().arrivals[1].mark, 2);
}

TEST_F(SmallNodesTest, TheKillWaitLooksOnceASecondAndCountsDestroyedEnemiesAsDead) {
    location = StartThrough("kill",
                            R"({"id": "node", "type": "Orvik.RuntimeFlow.Wait", "conditiuon": "KilledAll"})");
    ASSERT_NE(location, nullptr);

    // None alive, destroyed entries among them: "Out" in the same frame.
    Enemy* dead = MakeEnemy();
    dead->SetIsDead(true);
    Enemy* gone = MakeEnemy();
    // The list mixes a dead enemy, one destroyed after being stored and a plain null. None of them
    // may hold the flow back, so the wait ends without a step.
    location->Enemies() = {dead, gone, nullptr};
    engine::DestroyImmediate(gone->gameObject());
    Send();
    ASSERT_EQ(Done().arrivals.size(), 1u);

    // One alive: noticed at the next whole-second look after it dies.
    Enemy* alive = MakeEnemy();
    location->Enemies().push_back(alive);
    Send();
    Step(30);
    alive->SetIsDead(true);
    // With the 30 frames before the death this makes 59 since the send, one short of the next
    // look. The death alone therefore must not end the wait.
    Step(29);
    EXPECT_EQ(Done().arrivals.size(), 1u);
    Step();
    EXPECT_EQ(Done().arrivals.size(), 2u);

    // At time scale 0 the one-second looks stand still.
    alive->SetIsDead(false);
    TimeManager::Instance()->SetTimeScale("test", 0.0f);
    Send();
    alive->SetIsDead(true);
    Step(120);
    EXPECT_EQ(Done().arrivals.size(), 2u);
    TimeManager::Instance()->RemoveOwner("test");
    Step(61);
    EXPECT_EQ(Done().arrivals.size(), 3u);
}

TEST_F(SmallNodesTest, WaitsEndWithRuntimesRoutinesAndOutliveTheirGraphHarmlessly) {
    location = StartThrough("stopped", R"({"id": "node", "type": "Orvik.RuntimeFlow.Wait", "timer": 0.5})");
    Send();
    runtime->StopAllRoutines();  // what the win does
    // Sixty frames are twice the 0.5-second timer, so a routine that had survived the stop would
    // have led on by now.
    Step(60);
    EXPECT_TRUE(Done().arrivals.empty());

    Send();
    // Replaces the first graph while its second wait is still running. Done() now reads the new
    // graph's probe, and no flow has been sent into that graph.
    location = StartThrough("next", R"({"id": "node", "type": "Orvik.RuntimeFlow.Wait", "timer": 2})");
    Step(60);  // the first graph's wait ends with its node gone
    EXPECT_TRUE(Done().arrivals.empty());
}

TEST_F(SmallNodesTest, GoToCompositionShowsTheNoAdsOfferOnceAtItsLevelAndItsOwnCompositionOtherwise) {
    location = StartThrough("composition",
                            R"({"id": "node", "type": "GoToComposition", "composition": "GAME_HUD_MAIN"})");
    ASSERT_NE(location, nullptr);
    Inventory& inventory = *Inventory::Instance();
    inventory.ABGroupSprint20.SetValue(1);  // a player of a group: the start-up keeps this save
    const int offerLevel = Orvik::Data::DB::Instance()->purchases()->levelOfferNoAds;

    // No popup to show the offer in (the scene's own is taken out): the node's own composition, and
    // the offer is still to come.
    auto& screens = UIManager::Instance()->screens;
    // The list is taken by reference, so the popup disappears from the manager itself. Entries can
    // be null and are checked before their type is read.
    std::erase_if(screens, [](const auto& screen) {
        return screen && screen->GetScreenType() == Orvik::UI::ScreenType::POPUP_NO_ADS;
    });
    inventory.completion.Value().level = offerLevel;
    Send();
    Step(120);
    EXPECT_EQ(UIManager::Instance()->CurrentComposition(), Composition::GAME_HUD_MAIN);
    EXPECT_FALSE(inventory.OfferNoAds.Value());

    auto* popup = engine::GameObject::Create("PopupNoAds")->AddComponent<Orvik::UI::Screen>();
    popup->screenType = Orvik::UI::ScreenType::POPUP_NO_ADS;
    UIManager::Instance()->screens.push_back(popup);
    const struct {
        const char* what;
        int level;
        bool noAds;
        Composition shown;
    } cases[] = {
        {"the offer level", offerLevel, false, Composition::OFFER_NO_ADS},
        {"its next visit", offerLevel, false, Composition::GAME_HUD_MAIN},
        {"another level", offerLevel - 1, false, Composition::GAME_HUD_MAIN},
    };
    // The cases depend on their order: the first shows the offer and sets OfferNoAds, which is why
    // the second, at the same level, falls back to the node's own composition. The third is one
    // level below the offer level.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory.completion.Value().level = c.level;
        inventory.NoAds.SetValue(c.noAds);
        const size_t before = Done().arrivals.size();
        Send();
        EXPECT_EQ(Done().arrivals.size(), before + 1) << "the flow goes on at once";
        Step(120);  // the switch's animations
        EXPECT_EQ(UIManager::Instance()->CurrentComposition(), c.shown);
    }
    EXPECT_EQ(engine::Prefs::GetString("OfferNoAds"), R"({"m_Value":true})");

    // Having bought no-ads, the offer never shows, even when it was not seen yet.
    inventory.OfferNoAds.SetValue(false);
    inventory.NoAds.SetValue(true);
    inventory.completion.Value().level = offerLevel;
    Send();
    Step(120);
    EXPECT_EQ(UIManager::Instance()->CurrentComposition(), Composition::GAME_HUD_MAIN);
    EXPECT_FALSE(inventory.OfferNoAds.Value());
}

TEST_F(SmallNodesTest, TheLaunchClosesTheUIsInputAndTheLaunchBranchOpensItOnItsFirstExitEveryTime) {
    EXPECT_FALSE(UIManager::Instance()->inputAllowed) << "closed by the shipped graph's launch";
    location = StartGraph(*runtime, "branch", R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"}, {"id": "branch", "type": "BrunchLaunch"},
                  {"id": "first", "type": "TestFlowProbe"}, {"id": "normal", "type": "TestFlowProbe"}],
        "connections": [{"from": "source", "output": "Out", "to": "branch", "input": "In"},
                        {"from": "branch", "output": "First Launch", "to": "first", "input": "In"},
                        {"from": "branch", "output": "Normal Launch", "to": "normal", "input": "In"}]})");
    ASSERT_NE(location, nullptr);
    for (int launch = 1; launch <= 2; ++launch) {
        // Closed again before each send, so the second pass proves that the branch opens the input
        // anew and not that it was still open.
        UIManager::Instance()->inputAllowed = false;
        Send();
        EXPECT_TRUE(UIManager::Instance()->inputAllowed);
        // The list is not cleared between the passes, so it holds "first" once after launch 1 and
        // twice after launch 2. An exit through "Normal Launch" would add "normal" and break the
        // match.
        EXPECT_EQ(FlowProbe::heard, Heard(launch, "first"));
    }
    EXPECT_EQ(Probe(*location, "first").arrivals.back().mark, 2);
}

}  // namespace
