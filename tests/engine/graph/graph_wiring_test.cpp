/*
 * Checks how a definition's ports are wired and what fired flows and value reads make of that
 * wiring. Connections and bindings are recorded by node index and port identifier, and Validate
 * reports a bad one with its path. In a started graph, firing an output runs the connected input
 * handlers one after another, in wiring order and inside the Fire call, so the journal reads as a
 * depth-first trace. Most tests therefore need no frames at all: they start the graph, send a Ping
 * and compare the lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/graph/toy_graph.h"

namespace {

using engine::GraphDefinition;
using Journal = std::vector<std::string>;

class GraphWiringTest : public AppFixture {
protected:
    toy::Owner* owner = MakeObject("runtime")->AddComponent<toy::Owner>();
    GraphDefinition def = GraphDefinition::Of<toy::ToyGraph>("toy graph");

    // Fits graphs whose journal is complete when StartGraph returns, since no frame is stepped.
    // ASSERT_NE cannot be used in a method that returns a value, so a null graph is reported and
    // then gives an empty journal.
    Journal Run() {
        toy::ToyGraph* g = owner->StartGraph(def);
        EXPECT_NE(g, nullptr);
        return g ? g->journal : Journal{};
    }
    // Validates without starting the graph. If nothing is thrown, the fixed text makes the
    // comparison with the expected message fail visibly.
    std::string BuildError() {
        try {
            def.Validate();
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return "no error";
    }
};

// The parameter "n" goes like this: a reads 0 and writes 1, first notes 1, b reads 1 and writes 2,
// end notes 2, last notes 2. The branch behind b is finished before a's third input gets its turn.
TEST_F(GraphWiringTest, FlowParametersTravelAlongAndEveryWiredInputSharesTheFlow) {
    const size_t launch = def.AddNode<toy::Launch>({}, "launch");
    const size_t a = def.AddNode<toy::Step>({}, "a");
    const size_t b = def.AddNode<toy::Step>({}, "b");
    const size_t first = def.AddNode<toy::Record>({}, "first");
    const size_t last = def.AddNode<toy::Record>({}, "last");
    const size_t end = def.AddNode<toy::Record>({}, "end");
    def.Connect(launch, "Launch", a, "In");
    def.Connect(a, "Out", first, "In");  // a's output leads to three inputs, in this order
    def.Connect(a, "Out", b, "In");
    def.Connect(a, "Out", last, "In");
    def.Connect(b, "Out", end, "In");
    // "last" sees what b wrote into the same flow before it.
    EXPECT_EQ(Run(), (Journal{"step:a:0", "record:first:1", "step:b:1", "record:end:2", "record:last:2"}));
}

// Both records show 0 because a Ping fires a new Flow, so nothing carries over from p to q, and an
// int parameter that was not written reads as 0.
TEST_F(GraphWiringTest, SeveralOutputsLeadIntoOneInput) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    const size_t q = def.AddNode<toy::Ping>({}, "q");
    const size_t r = def.AddNode<toy::Record>({}, "r");
    def.Connect(p, "Out", r, "In");
    def.Connect(q, "Out", r, "In");
    owner->StartGraph(def);
    owner->SendEvent<toy::Ping>();
    EXPECT_EQ(owner->CurrentGraph()->journal,
              (Journal{"started:p", "started:q", "ping:p", "record:r:0", "ping:q", "record:r:0"}));
}

TEST_F(GraphWiringTest, ValueInputsReadTheirSourceWhenTheFlowArrives) {
    enum class Bind { Nothing, Constant, Variable, Connection };
    // The rows below fill these members in order, so their second column is the value after the
    // change and the third the one before it. The Variable row thus goes from 4 to 9.
    struct Case {
        Bind bind;
        const char* later;  // the value after the source changes
        const char* first;
    };
    const Case cases[] = {
        {Bind::Nothing, "read:1.500000", "read:1.500000"},
        {Bind::Constant, "read:2.500000", "read:2.500000"},
        {Bind::Variable, "read:9.000000", "read:4.000000"},
        {Bind::Connection, "read:8.000000", "read:7.000000"},
    };
    for (const Case& c : cases) {
        GraphDefinition d = GraphDefinition::Of<toy::ToyGraph>("values");
        // The f suffix matters. The type of a variable or constant has to match the input's
        // exactly, and an int is refused even though C++ could convert it.
        d.blackboard().SetVariable("speed", 4.0f);
        const size_t source = d.AddNode<toy::Source>([](toy::Source& s) { s.amount = 7; });
        const size_t p = d.AddNode<toy::Ping>();
        const size_t reader = d.AddNode<toy::Reader>();
        d.Connect(p, "Out", reader, "In");
        if (c.bind == Bind::Constant) d.SetInputConstant(reader, "Amount", 2.5f);
        if (c.bind == Bind::Variable) d.SetInputVariable(reader, "Amount", "speed");
        if (c.bind == Bind::Connection) d.Connect(source, "Amount", reader, "Amount");
        toy::ToyGraph* g = owner->StartGraph(d);
        // Drops the "started:1" line. The nodes have no given ids and go by their index, hence
        // "ping:1" for the Ping.
        g->journal.clear();
        g->SendEvent<toy::Ping>();
        // Both possible sources change in every round, so a row that reads the same twice shows
        // that its binding depends on neither.
        g->blackboard().SetVariable("speed", 9.0f);
        g->GetNode<toy::Source>()->amount = 8;
        g->SendEvent<toy::Ping>();
        EXPECT_EQ(g->journal, (Journal{"ping:1", c.first, "ping:1", c.later})) << static_cast<int>(c.bind);
        EXPECT_EQ(d.blackboard().GetVariable<float>("speed"), 4.0f);  // the instance has its own copy
        // Without the stop a graph would still be running when the next case calls StartGraph.
        owner->StopGraph();
    }
}

TEST_F(GraphWiringTest, WiringErrorsNameTheSourceAndThePath) {
    struct Case {
        // Lambdas without captures convert to this plain pointer. The arguments follow the order
        // in which the nodes are added below, so source, reader and ping are nodes 0, 1 and 2 in
        // the messages.
        void (*wire)(GraphDefinition&, size_t source, size_t reader, size_t ping);
        const char* error;
    };
    const Case cases[] = {
        {[](GraphDefinition& d, size_t, size_t r, size_t) { d.SetInputVariable(r, "Amount", "missing"); },
         "toy graph: nodes[1].inputs.Amount: the blackboard has no variable 'missing'"},
        {[](GraphDefinition& d, size_t, size_t r, size_t) { d.SetInputVariable(r, "Amount", "count"); },
         "toy graph: nodes[1].inputs.Amount: blackboard variable 'count' is of type int, the input takes "
         "float"},
        {[](GraphDefinition& d, size_t, size_t r, size_t) { d.SetInputConstant(r, "Amount", 3); },
         "toy graph: nodes[1].inputs.Amount: the constant is of type int, the input takes float"},
        {[](GraphDefinition& d, size_t, size_t r, size_t) { d.SetInputConstant(r, "In", 3.0f); },
         "toy graph: nodes[1].inputs.In: node '1' (Reader) has no value input 'In'"},
        {[](GraphDefinition& d, size_t, size_t r, size_t p) { d.Connect(p, "Outt", r, "In"); },
         "toy graph: connections[0].output: node '2' (Ping) has no output 'Outt'"},
        {[](GraphDefinition& d, size_t, size_t r, size_t p) { d.Connect(p, "Out", r, "Inn"); },
         "toy graph: connections[0].input: node '1' (Reader) has no input 'Inn'"},
        {[](GraphDefinition& d, size_t, size_t r, size_t p) { d.Connect(p, "Out", r, "Amount"); },
         "toy graph: connections[0].input: flow output 'Out' cannot lead to value input 'Amount' of node '1' "
         "(Reader)"},
        {[](GraphDefinition& d, size_t s, size_t r, size_t) { d.Connect(s, "Amount", r, "In"); },
         "toy graph: connections[0].input: value output 'Amount' cannot lead to flow input 'In' of node '1' "
         "(Reader)"},
        {[](GraphDefinition& d, size_t s, size_t r, size_t) {
             // A value input takes one source. The first connection stands and the second is the
             // one reported, hence connections[1].
             d.Connect(s, "Amount", r, "Amount");
             d.Connect(s, "Amount", r, "Amount");
         },
         "toy graph: connections[1].input: the input already has a connection"},
        {[](GraphDefinition& d, size_t, size_t r, size_t p) {
             // A flow input may have several sources, so the objection here is to the same pair of
             // output and input being wired twice.
             d.Connect(p, "Out", r, "In");
             d.Connect(p, "Out", r, "In");
         },
         "toy graph: connections[1].input: output 'Out' of node '2' (Ping) is already wired to input 'In' of "
         "node "
         "'1' (Reader)"},
    };
    for (const Case& c : cases) {
        // Each case needs a new definition, or the bad wiring of the case before would still be in
        // it.
        def = GraphDefinition::Of<toy::ToyGraph>("toy graph");
        def.blackboard().SetVariable("count", 2);
        const size_t source = def.AddNode<toy::Source>();
        const size_t reader = def.AddNode<toy::Reader>();
        const size_t ping = def.AddNode<toy::Ping>();
        // Runs outside the try block of BuildError, so the wiring calls have to accept bad input
        // quietly and leave the complaint to Validate.
        c.wire(def, source, reader, ping);
        EXPECT_EQ(BuildError(), c.error);
    }
}

TEST_F(GraphWiringTest, PortsSharingANameAreToldApartByIdentifier) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    // The three case outputs are named "1", "2", "1" and identified as "0", "1", "2". The
    // connections below go by identifier, which is how they can reach both outputs named "1".
    const size_t sw = def.AddNode<toy::Switch>([](toy::Switch& s) { s.cases = {1, 2, 1}; }, "switch");
    const size_t one = def.AddNode<toy::Record>({}, "first one");
    const size_t two = def.AddNode<toy::Record>({}, "two");
    const size_t third = def.AddNode<toy::Record>({}, "second one");
    const size_t other = def.AddNode<toy::Record>({}, "default");
    def.Connect(p, "Out", sw, "In");
    def.Connect(sw, "0", one, "In");
    def.Connect(sw, "1", two, "In");
    def.Connect(sw, "2", third, "In");
    def.Connect(sw, "Default", other, "In");
    // "Index" is the identifier of the input whose name is "Value". The constant 1 equals the
    // cases at positions 0 and 2, so the Switch fires both outputs, in that order.
    def.SetInputConstant(sw, "Index", 1);

    toy::ToyGraph* g = owner->StartGraph(def);
    auto* node = g->GetNode<toy::Switch>();
    EXPECT_EQ(node->caseOutputs[0]->name(), "1");
    EXPECT_EQ(node->caseOutputs[2]->name(), "1");
    EXPECT_EQ(node->FindInput("Index")->name(), "Value");
    g->SendEvent<toy::Ping>();
    EXPECT_EQ(g->journal, (Journal{"started:p", "ping:p", "record:first one:0", "record:second one:0"}));

    def.SetInputConstant(sw, "Index", 5);  // a later binding of the same input wins
    g = owner->StartGraph(def);            // running: not a new instance
    EXPECT_EQ(g->journal.size(), 4u);
    // Needed for the next StartGraph to build an instance with the new constant. The value 5
    // equals none of the cases, so the flow then leaves through "Default".
    owner->StopGraph();
    g = owner->StartGraph(def);
    g->journal.clear();
    g->SendEvent<toy::Ping>();
    EXPECT_EQ(g->journal, (Journal{"ping:p", "record:default:0"}));
}

class Twice : public engine::FlowNode {
public:
    void RegisterPorts() override {
        AddFlowOutput("Out", "x");
        AddFlowInput("In", {}, "x");  // inputs and outputs are apart
        // This is the call that clashes. Outputs may share a name, as those of Switch do, but not
        // an identifier.
        AddFlowOutput("Out", "x");
    }
};

class Late : public engine::FlowNode {
public:
    // By the time a graph starts, the registration of its ports is over.
    void OnGraphStarted() override { AddFlowOutput("Out"); }
};

TEST_F(GraphWiringTest, APortIdentifierTakenTwiceAndPortsAddedLateAreRefused) {
    def.AddNode<toy::Ping>();
    def.AddNode<Twice>();
    EXPECT_EQ(BuildError(), "toy graph: nodes[1]: node '1' (Twice): duplicate output identifier 'x'");

    def = GraphDefinition::Of<toy::ToyGraph>("toy graph");
    def.AddNode<Late>();
    // The refusal comes up while the node is being started and ends in the log; StartGraph does
    // not throw it. The duplicate identifier above is found by Validate instead.
    owner->StartGraph(def);
    EXPECT_TRUE(engine::Log::Contains("Late: ports can only be added while the ports are registered",
                                      engine::LogLevel::Error));
}

TEST_F(GraphWiringTest, TheGraphTellsTheFirstNodeWiredToAnOutput) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    const size_t q = def.AddNode<toy::Ping>({}, "q");
    const size_t b = def.AddNode<toy::Record>({}, "b");
    const size_t c = def.AddNode<toy::Record>({}, "c");
    def.Connect(p, "Out", b, "In");
    def.Connect(p, "Out", c, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    auto pings = g->GetNodes<toy::Ping>();
    ASSERT_EQ(pings.size(), 2u);
    // Of p's two targets, b was wired first and is the one returned. An output that leads nowhere
    // gives null.
    EXPECT_EQ(g->GetFirstConnectedNode(*pings[0]->out), g->FindNode("b"));
    EXPECT_EQ(g->GetFirstConnectedNode(*pings[1]->out), nullptr);
    EXPECT_NE(g->FindNode("q"), nullptr);
    (void)q;
}

class Boom : public engine::FlowNode {
public:
    void RegisterPorts() override {
        AddFlowInput("In", [](engine::Flow&) { throw engine::Exception("no hero"); });
    }
};

TEST_F(GraphWiringTest, AFailingHandlerIsLoggedUnderItsNodeAndTheOtherHandlersStillRun) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    const size_t boom = def.AddNode<Boom>();
    const size_t r = def.AddNode<toy::Record>({}, "r");
    // Boom is wired ahead of r, so the "record" line can only appear if Fire goes on to the next
    // handler after the exception.
    def.Connect(p, "Out", boom, "In");
    def.Connect(p, "Out", r, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    g->SendEvent<toy::Ping>();
    EXPECT_EQ(engine::Log::Count("Boom: no hero"), 1);
    EXPECT_EQ(g->journal.back(), "record:r:0");
}

// Stops its graph when a flow arrives.
class Halt : public engine::FlowNode {
public:
    void RegisterPorts() override {
        // Stop is called while the Ping's Fire is still working through its inputs. The Ping notes
        // its stop at once, and the input wired after this one is skipped.
        AddFlowInput("In", [this](engine::Flow&) { graph().Stop(true); });
    }
};

TEST_F(GraphWiringTest, AStoppedGraphFiresNoFurtherHandler) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    const size_t halt = def.AddNode<Halt>();
    const size_t r = def.AddNode<toy::Record>({}, "r");
    def.Connect(p, "Out", halt, "In");
    def.Connect(p, "Out", r, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    g->journal.clear();
    g->SendEvent<toy::Ping>();
    EXPECT_EQ(g->journal, (Journal{"ping:p", "stopped:p:success"}));
    // The stopped graph is still the owner's current one, so its nodes can be reached. Firing the
    // output runs neither Halt nor Record.
    g->GetNode<toy::Ping>()->out->Fire(engine::Flow());  // a node holding on to its output
    EXPECT_EQ(g->journal, (Journal{"ping:p", "stopped:p:success"}));
}

}  // namespace

namespace {

TEST_F(GraphWiringTest, WiringThatLoopsBackWithoutAWaitStopsWithAnError) {
    const size_t p = def.AddNode<toy::Ping>({}, "p");
    const size_t a = def.AddNode<toy::Step>({}, "a");
    def.Connect(p, "Out", a, "In");
    // The node feeds itself, so every step fires the next from inside its own handler and the
    // calls nest.
    def.Connect(a, "Out", a, "In");
    toy::ToyGraph* g = owner->StartGraph(def);
    g->journal.clear();
    g->SendEvent<toy::Ping>();
    // The ping's fire leads to step 0, the fire of step 0 to step 1, and so on up to step 199. The
    // fire out of step 199 would be the 201st in the nest; it is refused and logged once, under
    // the node that tried it.
    EXPECT_EQ(g->journal.size(), 201u);  // the ping and 200 steps
    EXPECT_EQ(g->journal.back(), "step:a:199");
    EXPECT_EQ(engine::Log::Count("Step: flow output 'Out' not fired: the wiring loops back"), 1);
    g->journal.clear();
    // If the refused run had left its nesting count standing, this one would be cut off before it
    // reached 201 lines.
    g->SendEvent<toy::Ping>();  // the depth unwound
    EXPECT_EQ(g->journal.size(), 201u);
}

}  // namespace
