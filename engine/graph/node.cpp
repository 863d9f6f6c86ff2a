/*
 * Lets a node register its ports, find them again by identifier and run routines on the graph's
 * agent. AddPort accepts ports only while registering_ is set, so none can appear afterwards.
 * Routines pass through StartRoutineKeeping, which wraps them for failure logging, keeps what they
 * use alive and records their handles. StopAllRoutines and Fail work from those handles.
 */
#include "engine/graph/node.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/graph/graph.h"

namespace engine {

namespace {

// Logs a failure of the node's routine under the node's name instead of the agent's.
Routine Guarded(Routine routine, std::string who) {
    try {
        co_await std::move(routine);
    } catch (...) {
        ReportFailure(who, std::current_exception());
    }
}

// What a node routine holds on to: its graph (so the node outlives the routine's frame) and, for
// a lambda routine, the lambda.
struct RoutineKeep {
    std::shared_ptr<Graph> graph;
    std::shared_ptr<void> callable;
};

}  // namespace

Node::~Node() = default;

Behaviour* Node::agent() const {
    return graph_->agent();
}

Blackboard& Node::blackboard() const {
    return graph_->blackboard();
}

Port* Node::FindInput(std::string_view id) const {
    for (auto& p : ports_)
        if (p->IsInput() && p->id() == id) return p.get();
    return nullptr;
}

Port* Node::FindOutput(std::string_view id) const {
    for (auto& p : ports_)
        if (!p->IsInput() && p->id() == id) return p.get();
    return nullptr;
}

FlowOutput* Node::AddFlowOutput(std::string name, std::string id) {
    return static_cast<FlowOutput*>(
        AddPort(std::make_unique<FlowOutput>(*this, std::move(name), std::move(id))));
}

FlowInput* Node::AddFlowInput(std::string name, FlowInput::Handler handler, std::string id) {
    return static_cast<FlowInput*>(
        AddPort(std::make_unique<FlowInput>(*this, std::move(name), std::move(handler), std::move(id))));
}

Port* Node::AddPort(std::unique_ptr<Port> port) {
    // Ports added later would never be wired.
    if (!registering_) throw Exception("ports can only be added while the ports are registered");
    const bool input = port->IsInput();
    // Inputs and outputs are checked apart, so one input and one output may both be called
    // 'Value', while two inputs may not.
    if (input ? FindInput(port->id()) : FindOutput(port->id()))
        throw Exception("duplicate " + std::string(input ? "input" : "output") + " identifier '" +
                        port->id() + "'");
    ports_.push_back(std::move(port));
    return ports_.back().get();
}

RoutineHandle Node::StartRoutine(Routine routine) {
    return StartRoutineKeeping(std::move(routine), nullptr);
}

RoutineHandle Node::StartRoutineKeeping(Routine routine, std::shared_ptr<void> callable) {
    if (!graph_->IsRunning()) {
        Log::Error(name() + ": a node routine can only start while its graph runs");
        return {};
    }
    Behaviour* owner = agent();
    if (!owner) {
        Log::Error(name() + ": the graph has no agent to run the routine on");
        return {};
    }
    auto keep = std::make_shared<RoutineKeep>(RoutineKeep{graph_->shared_from_this(), std::move(callable)});
    // Handles of finished routines are dropped at each start, so a node that starts many short
    // ones does not gather them.
    std::erase_if(routines_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle handle =
        detail::StartRoutine(*owner, Guarded(std::move(routine), name()), &graph_->routines_, keep);
    // The first step has already run, so a routine without a wait is finished by now and needs no
    // entry.
    if (handle.IsRunning()) routines_.push_back(handle);
    return handle;
}

void Node::StopRoutine(RoutineHandle& handle) {
    detail::StopRoutine(handle);
}

void Node::StopAllRoutines() {
    // The list is emptied before the first stop, so anything that stopping sets off cannot change
    // the handles being walked.
    auto routines = std::move(routines_);
    routines_.clear();
    for (RoutineHandle h : routines) detail::StopRoutine(h);
}

void Node::Fail(std::string_view message) {
    Log::Error(name() + ": " + std::string(message));
    StopAllRoutines();
}

}  // namespace engine
