#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/graph/event_node.h"
#include "engine/graph/flow_node.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_definition.h"
#include "engine/graph/graph_owner.h"
#include "tests/support/app_fixture.h"

// Toy graph types for the graph runner's tests. Nodes write what happens to them into the graph's
// journal as "event:node id[:detail]".
namespace toy {

class ToyGraph : public engine::Graph {
public:
    int depth = 1;  // set by Launch's registration, as a level graph builds its screen space
    std::string title;
    std::vector<std::string> journal;
    void Reflect(engine::Fields& f) {
        f("depth", depth);
        f("title", title);
    }
    void Note(const std::string& line) { journal.push_back(line); }
};

class OtherGraph : public engine::Graph {};

class Owner : public engine::GraphOwner<ToyGraph> {};

inline ToyGraph& GraphOf(const engine::Node& n) {
    return n.GraphAs<ToyGraph>();
}

// Fires "Out" with a new flow when executed; notes its start and stop.
class Ping : public engine::EventNode {
public:
    engine::FlowOutput* out = nullptr;
    void RegisterPorts() override { out = AddFlowOutput("Out"); }
    void OnGraphStarted() override { GraphOf(*this).Note("started:" + id()); }
    void OnGraphStopped(bool success) override {
        GraphOf(*this).Note("stopped:" + id() + (success ? ":success" : ":failure"));
    }
    void Execute(engine::Behaviour*, engine::Blackboard&) override {
        GraphOf(*this).Note("ping:" + id());
        out->Fire(engine::Flow());
    }
    void Execute(engine::Object* sender, engine::Behaviour* agent, engine::Blackboard& bb) override {
        GraphOf(*this).Note("ping:" + id() + ":" + (sender ? sender->name() : "none"));
        Execute(agent, bb);
    }
};

class Pong : public engine::EventNode {
public:
    void RegisterPorts() override { AddFlowOutput("Out"); }
    void Execute(engine::Behaviour*, engine::Blackboard&) override { GraphOf(*this).Note("pong:" + id()); }
};

// Its registration reads its field and acts on the graph; it fires "Launch" when the graph starts.
class Launch : public engine::EventNode {
public:
    int depth = 1;
    engine::FlowOutput* launch = nullptr;
    void Reflect(engine::Fields& f) { f("depth", depth); }
    void RegisterPorts() override {
        launch = AddFlowOutput("Launch");
        GraphOf(*this).depth = depth;
    }
    void OnGraphStarted() override { launch->Fire(engine::Flow()); }
};

// Reads the int "n" of the flow, notes it, writes n + 1 and leads on.
class Step : public engine::FlowNode {
public:
    engine::FlowOutput* out = nullptr;
    void RegisterPorts() override {
        out = AddFlowOutput("Out");
        AddFlowInput("In", [this](engine::Flow& flow) {
            const int n = flow.ReadParameter<int>("n");
            GraphOf(*this).Note("step:" + id() + ":" + std::to_string(n));
            flow.WriteParameter("n", n + 1);
            out->Fire(flow);
        });
    }
};

// Notes the flow's "n" at its input.
class Record : public engine::FlowNode {
public:
    void RegisterPorts() override {
        AddFlowInput("In", [this](engine::Flow& flow) {
            GraphOf(*this).Note("record:" + id() + ":" + std::to_string(flow.ReadParameter<int>("n")));
        });
    }
};

// Routes by an int value: one output per case, named by the value, identified by its position.
class Switch : public engine::FlowNode {
public:
    std::vector<int> cases;
    engine::ValueInput<int>* value = nullptr;
    void Reflect(engine::Fields& f) { f("cases", cases); }
    std::vector<engine::FlowOutput*> caseOutputs;
    engine::FlowOutput* fallback = nullptr;
    void RegisterPorts() override {
        value = AddValueInput<int>("Value", "Index");
        for (size_t i = 0; i < cases.size(); ++i)
            caseOutputs.push_back(AddFlowOutput(std::to_string(cases[i]), std::to_string(i)));
        fallback = AddFlowOutput("Default");
        AddFlowInput("In", [this](engine::Flow& flow) {
            const int v = value->value();
            bool matched = false;
            for (size_t i = 0; i < cases.size(); ++i)
                if (cases[i] == v) {
                    matched = true;
                    caseOutputs[i]->Fire(flow);
                }
            if (!matched) fallback->Fire(flow);
        });
    }
};

// Notes its float value input "Amount" when a flow arrives.
class Reader : public engine::FlowNode {
public:
    engine::ValueInput<float>* amount = nullptr;
    void RegisterPorts() override {
        amount = AddValueInput<float>("Amount");
        amount->SetDefault(1.5f);
        AddFlowInput(
            "In", [this](engine::Flow&) { GraphOf(*this).Note("read:" + std::to_string(amount->value())); });
    }
};

// Offers its field as the float value output "Amount".
class Source : public engine::FlowNode {
public:
    float amount = 0;
    void Reflect(engine::Fields& f) { f("amount", amount); }
    void RegisterPorts() override {
        AddValueOutput<float>("Amount", [this] { return amount; });
    }
};

// On "In", waits `seconds` (real time when `realtime`) in a node routine, then fires "Out".
class Wait : public engine::FlowNode {
public:
    double seconds = 0.5;
    bool realtime = false;
    engine::FlowOutput* out = nullptr;
    engine::RoutineHandle routine;
    void Reflect(engine::Fields& f) {
        f("seconds", seconds);
        f("realtime", realtime);
    }
    void RegisterPorts() override {
        out = AddFlowOutput("Out");
        AddFlowInput("In", [this](engine::Flow& flow) { routine = StartRoutine(Run(flow.Copy())); });
    }
    engine::Routine Run(engine::Flow flow) {
        // Not co_await (cond ? a : b): g++ 12 frees that awaiter twice.
        if (realtime)
            co_await engine::SecondsRealtime(seconds);
        else
            co_await engine::Seconds(seconds);
        GraphOf(*this).Note("waited:" + id() + ":" + std::to_string(engine::Time::frameCount()));
        out->Fire(flow);
    }
};

// Counts its per-frame updates.
class Ticker : public engine::FlowNode {
public:
    int updates = 0;
    void OnGraphUpdate() override { ++updates; }
};

}  // namespace toy
