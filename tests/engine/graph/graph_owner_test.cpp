/*
 * Drives a graph through its life by way of its owner component: start, events, pause, resume,
 * stop, failure and destruction. The toy nodes write what happens to them into the graph's
 * journal, and most checks compare that journal line by line, so the order of calls is part of
 * what is tested. Step(n) advances n frames, and a wait of 0.5 seconds takes 30 of them here,
 * which is where the frame numbers in the expected lines come from. A test fills the definition
 * first and starts it afterwards; GetNode and the journal belong to the started instance, not to
 * the definition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graph/graph_runner.h"
#include "tests/engine/graph/toy_graph.h"

namespace {

using engine::GraphDefinition;
using engine::Routine;
using Journal = std::vector<std::string>;

// The owner sits on an object named "runtime", a name that expected journal lines and log messages
// contain. The definition begins without nodes, and a test adds its own before StartGraph.
class GraphOwnerTest : public AppFixture {
protected:
    toy::Owner* owner = MakeObject("runtime")->AddComponent<toy::Owner>();
    GraphDefinition def = GraphDefinition::Of<toy::ToyGraph>("toy graph");
};

TEST_F(GraphOwnerTest, StartTellsEveryNodeInOrderAndTypedEventsReachOnlyTheirType) {
    def.AddNode<toy::Ping>({}, "a");
    def.AddNode<toy::Pong>({}, "b");
    def.AddNode<toy::Ping>({}, "c");
    def.AddNode<toy::Launch>([](toy::Launch& n) { n.depth = 4; }, "launch");
    toy::ToyGraph* g = owner->StartGraph(def);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(owner->CurrentGraph(), g);
    EXPECT_EQ(g->agent(), owner);
    EXPECT_EQ(g->depth, 4);  // the registration read its field and acted on the graph

    owner->SendEvent<toy::Ping>();
    g->SendEvent<toy::Pong>();
    // The overload with a sender notes the sender's name and then calls the plain Execute, so this
    // one event leaves two lines per Ping: "ping:a:runtime" and "ping:a", then the same for c.
    g->ExecuteEvent<toy::Ping>(owner->gameObject());
    EXPECT_EQ(g->journal, (Journal{"started:a", "started:c", "ping:a", "ping:c", "pong:b", "ping:a:runtime",
                                   "ping:a", "ping:c:runtime", "ping:c"}));
    EXPECT_EQ(g->GetNodes<toy::Ping>().size(), 2u);
    // The query matches derived types too: two Pings, one Pong and the Launch make four.
    EXPECT_EQ(g->GetNodes<engine::EventNode>().size(), 4u);
}

TEST_F(GraphOwnerTest, AGraphOfAnotherTypeIsRefusedAndAnInactiveOwnerStartsNothing) {
    auto other = GraphDefinition::Of<toy::OtherGraph>("graphs/other.json");
    // The message is checked inside and the exception thrown on, because EXPECT_THROW looks at the
    // type of what leaves the block and not at its text.
    EXPECT_THROW(
        {
            try {
                owner->StartGraph(other);
            } catch (const engine::Exception& e) {
                EXPECT_STREQ(e.what(),
                             "graphs/other.json: graph.type: graph type 'OtherGraph' is not a ToyGraph");
                throw;
            }
        },
        engine::Exception);
    EXPECT_EQ(owner->CurrentGraph(), nullptr);

    owner->gameObject()->SetActive(false);
    // An inactive owner does not throw as the wrong graph type does. The result is null and the
    // reason goes to the log, so callers have to check the pointer.
    EXPECT_EQ(owner->StartGraph(def), nullptr);
    EXPECT_TRUE(engine::Log::Contains("cannot start because the game object 'runtime' is inactive",
                                      engine::LogLevel::Error));
}

// Runs as a routine of the owner, not of a node. It writes through the pointer when it resumes, so
// the vector has to live until then.
Routine AgentWait(std::vector<int64_t>* frames) {
    co_await engine::Seconds(0.5);
    frames->push_back(engine::Time::frameCount());
}

TEST_F(GraphOwnerTest, PauseHoldsNodeRoutinesButNotTheAgentsOwnAndStartResumesTheSameInstance) {
    const size_t launch = def.AddNode<toy::Launch>({}, "launch");
    const size_t scaled = def.AddNode<toy::Wait>({}, "scaled");
    const size_t real = def.AddNode<toy::Wait>([](toy::Wait& w) { w.realtime = true; }, "real");
    def.AddNode<toy::Ticker>({}, "ticker");
    def.AddNode<toy::Ping>({}, "ping");
    def.Connect(launch, "Launch", scaled, "In");
    def.Connect(launch, "Launch", real, "In");
    // Launch fires while the graph starts, so both waits are under way before the first Step,
    // begun in the order of their wiring.
    toy::ToyGraph* g = owner->StartGraph(def);
    std::vector<int64_t> agentFrames;
    owner->StartRoutine(AgentWait(&agentFrames));
    auto* ticker = g->GetNode<toy::Ticker>();

    Step(10);
    owner->PauseGraph();
    EXPECT_TRUE(owner->IsGraphPaused());
    // Sixty frames are more than a whole wait of 30, so a node routine that ran on through the
    // pause would show up as an early "waited" line.
    Step(60);
    EXPECT_EQ(agentFrames, (std::vector<int64_t>{30}));  // the agent's own routine went on
    EXPECT_EQ(ticker->updates, 10);
    owner->SendEvent<toy::Ping>();  // events still reach a paused graph
    EXPECT_EQ(g->journal.back(), "ping:ping");

    EXPECT_EQ(owner->StartGraph(def), g);  // resumes: same instance, no second start
    EXPECT_FALSE(owner->IsGraphPaused());
    // Both waits had 10 frames behind them at the pause and end at frame 10 + 60 + 20 = 90. The
    // real-time wait is held by the pause like the scaled one.
    Step(30);
    // 20 frames of waiting were left of the 30.
    EXPECT_EQ(g->journal, (Journal{"started:ping", "ping:ping", "waited:scaled:90", "waited:real:90"}));
    EXPECT_EQ(ticker->updates, 40);
}

TEST_F(GraphOwnerTest, StopEndsNodeRoutinesTellsTheNodesAndTheNextStartIsAFreshInstance) {
    const size_t launch = def.AddNode<toy::Launch>({}, "launch");
    const size_t wait = def.AddNode<toy::Wait>({}, "wait");
    def.AddNode<toy::Ping>({}, "ping");
    def.Connect(launch, "Launch", wait, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    std::vector<bool> flags;
    auto subscription = g->stopped.Subscribe([&](bool success) { flags.push_back(success); });
    auto* waitNode = g->GetNode<toy::Wait>();
    ASSERT_TRUE(waitNode->routine.IsRunning());

    Step(5);
    owner->PauseGraph();
    // A paused graph can be stopped without resuming it first, and the stop clears the paused
    // state as well.
    owner->StopGraph(true);
    owner->StopGraph(false);  // only the first stop counts
    EXPECT_FALSE(waitNode->routine.IsRunning());
    EXPECT_FALSE(owner->IsGraphRunning());
    EXPECT_FALSE(owner->IsGraphPaused());
    EXPECT_EQ(flags, (std::vector<bool>{true}));
    EXPECT_TRUE(g->succeeded());
    owner->SendEvent<toy::Ping>();  // a stopped graph takes no events
    // Long enough for the 30-frame wait to run out, so a routine that survived the stop would add
    // a line to the journal.
    Step(60);
    EXPECT_EQ(owner->CurrentGraph(), g);  // still readable
    EXPECT_EQ(g->journal, (Journal{"started:ping", "stopped:ping:success"}));

    // Without an argument StartGraph builds from the definition given earlier. A stopped graph is
    // not resumed as a paused one is: the new instance has its own journal and a new wait.
    toy::ToyGraph* fresh = owner->StartGraph();
    EXPECT_NE(fresh, g);
    EXPECT_EQ(fresh->journal, (Journal{"started:ping"}));
    EXPECT_TRUE(fresh->GetNode<toy::Wait>()->routine.IsRunning());
}

// Stops its graph from inside its own routine: the step runs to its next wait, then ends.
class Quitter : public engine::FlowNode {
public:
    void OnGraphStarted() override {
        // The lambda itself is handed over, not the Routine it returns. A coroutine lambda keeps
        // its captures in the closure object, so calling it here would leave the routine with a
        // dead temporary.
        StartRoutine([this]() -> Routine {
            co_await engine::NextFrame();
            // Stop tells the nodes before it returns, which puts "stopped:ping:failure" ahead of
            // "after stop". The lines up to the next co_await still run, on a graph that is
            // already stopped.
            graph().Stop(false);
            toy::GraphOf(*this).Note("after stop");
            co_await engine::NextFrame();
            toy::GraphOf(*this).Note("never");
        });
    }
};

TEST_F(GraphOwnerTest, StoppingFromANodeRoutineLetsTheStepFinish) {
    def.AddNode<Quitter>();
    def.AddNode<toy::Ping>({}, "ping");
    toy::ToyGraph* g = owner->StartGraph(def);
    Step(3);
    EXPECT_EQ(g->journal, (Journal{"started:ping", "stopped:ping:failure", "after stop"}));
}

TEST_F(GraphOwnerTest, NodeRoutinesEndWithTheAgentsRoutinesAndItsDeactivation) {
    // Deactivation has to come second: it leaves the owner inactive, and StartGraph would then
    // return null in a following round.
    for (bool deactivate : {false, true}) {
        const size_t launch = def.AddNode<toy::Launch>();
        const size_t wait = def.AddNode<toy::Wait>();
        def.Connect(launch, "Launch", wait, "In");
        toy::ToyGraph* g = owner->StartGraph(def);
        ASSERT_NE(g, nullptr);
        auto* node = g->GetNode<toy::Wait>();
        ASSERT_TRUE(node->routine.IsRunning());
        if (deactivate)
            owner->gameObject()->SetActive(false);
        else
            owner->StopAllRoutines();
        EXPECT_FALSE(node->routine.IsRunning()) << deactivate;
        EXPECT_TRUE(g->IsRunning());  // the graph itself goes on
        // Ends this instance so that the next round starts a new one. The new definition below
        // keeps this round's nodes from piling up in it.
        owner->StopGraph();
        def = GraphDefinition::Of<toy::ToyGraph>("toy graph");
    }
}

// Fails from its routine, by throwing or by giving up.
class Faulty : public engine::FlowNode {
public:
    bool give_up = false;
    void OnGraphStarted() override {
        StartRoutine([this]() -> Routine {
            co_await engine::NextFrame();
            if (give_up)
                Fail("graph is not a Location");
            else
                throw engine::Exception("no flow parameter BEGIN_WAVE");
            // Neither way of failing gets past this wait, which is why the test expects an empty
            // journal.
            co_await engine::NextFrame();
            toy::GraphOf(*this).Note("went on");
        });
    }
};

TEST_F(GraphOwnerTest, ANodeFailureIsLoggedUnderTheNodeAndEndsItsRoutine) {
    def.AddNode<Faulty>();
    def.AddNode<Faulty>([](Faulty& f) { f.give_up = true; });
    toy::ToyGraph* g = owner->StartGraph(def);
    Step(3);
    EXPECT_EQ(engine::Log::Count("Faulty: no flow parameter BEGIN_WAVE"), 1);
    EXPECT_EQ(engine::Log::Count("Faulty: graph is not a Location"), 1);
    // The routines run on behalf of the owner, yet the log names the failing node in its place.
    EXPECT_EQ(engine::Log::Count("Owner:"), 0);
    EXPECT_TRUE(g->journal.empty());
    EXPECT_TRUE(g->IsRunning());
}

TEST_F(GraphOwnerTest, TheRunnerObjectDrivesUpdatesAndGraphsOutliveIt) {
    def.AddNode<toy::Ticker>();
    const size_t launch = def.AddNode<toy::Launch>();
    const size_t wait = def.AddNode<toy::Wait>();
    def.AddNode<toy::Ping>({}, "ping");
    def.Connect(launch, "Launch", wait, "In");
    // The runner is not there ahead of time; the first StartGraph brings it.
    EXPECT_EQ(engine::GraphRunner::Find(), nullptr);
    toy::ToyGraph* g = owner->StartGraph(def);
    engine::GraphRunner* runner = engine::GraphRunner::Find();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject()->name(), "GraphRunner");
    auto* second = MakeObject("second")->AddComponent<toy::Owner>();
    second->StartGraph(def);
    EXPECT_EQ(engine::GraphRunner::Find(), runner);  // one for all graphs
    Step(2);
    auto* ticker = g->GetNode<toy::Ticker>();
    EXPECT_EQ(ticker->updates, 2);

    // The object still gets one more frame, so the ticker goes from 2 to 3 and then stands still
    // for the other 39.
    engine::Destroy(runner->gameObject());
    Step(40);
    EXPECT_EQ(engine::GraphRunner::Find(), nullptr);
    EXPECT_EQ(ticker->updates, 3);            // the frame of the destroy still ran it
    // The Wait was given no id and goes by its index, 2. It ends at frame 30, just as it would
    // with a runner.
    EXPECT_EQ(g->journal[1], "waited:2:30");  // node routines go on
    owner->SendEvent<toy::Ping>();
    EXPECT_EQ(g->journal.back(), "ping:ping");
    owner->StopGraph(true);
    EXPECT_EQ(g->journal.back(), "stopped:ping:success");

    // The next start makes a new runner, which drives every running graph.
    owner->StartGraph(def);
    ASSERT_NE(engine::GraphRunner::Find(), nullptr);
    Step();
    // The second graph was not stopped and also stood at 3 updates while there was no runner, so
    // one frame makes 4.
    EXPECT_EQ(second->CurrentGraph()->GetNode<toy::Ticker>()->updates, 4);
}

}  // namespace

namespace {

// The toy Step notes 0 and writes 1 before Wait takes its copy of the flow. Launch fired a
// temporary Flow that is gone when the wait ends, so the 1 that Record reads at frame 30 comes
// from that copy.
TEST_F(GraphOwnerTest, AKeptFlowCarriesItsParametersPastAWait) {
    const size_t launch = def.AddNode<toy::Launch>();
    const size_t step = def.AddNode<toy::Step>({}, "step");
    const size_t wait = def.AddNode<toy::Wait>({}, "wait");
    const size_t record = def.AddNode<toy::Record>({}, "record");
    def.Connect(launch, "Launch", step, "In");
    def.Connect(step, "Out", wait, "In");
    def.Connect(wait, "Out", record, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    Step(30);
    EXPECT_EQ(g->journal, (Journal{"step:step:0", "waited:wait:30", "record:record:1"}));
}

TEST_F(GraphOwnerTest, DestroyingTheOwnerDiscardsItsRunningGraph) {
    const size_t launch = def.AddNode<toy::Launch>();
    const size_t wait = def.AddNode<toy::Wait>();
    def.Connect(launch, "Launch", wait, "In");
    owner->StartGraph(def);
    // The Ref turns false once its node is gone, which a raw pointer could not tell.
    engine::Ref<engine::Node> node(owner->CurrentGraph()->GetNode<toy::Wait>());
    engine::Destroy(owner->gameObject());
    // Goes past frame 30, where the wait would have resumed on the discarded node. The runner is
    // not tied to one owner and stays.
    Step(40);
    EXPECT_FALSE(node);
    EXPECT_NE(engine::GraphRunner::Find(), nullptr);
}

}  // namespace
