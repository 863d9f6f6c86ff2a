/*
 * Drives a graph's nodes through start, pause, update, events and stop. State is changed before
 * the nodes hear of it, and their handlers run inside Guard. A handler may itself stop the graph,
 * so the loops check the state again before each node.
 */
#include "engine/graph/graph.h"

#include "engine/core/guard.h"
#include "engine/graph/graph_runner.h"

namespace engine {

Graph::Graph() = default;

// The nodes go before the routine group: a node's destructor may still name its routines.
Graph::~Graph() {
    nodes_.clear();
}

Node* Graph::FindNode(std::string_view id) const {
    for (auto& n : nodes_)
        if (n->id() == id) return n.get();
    return nullptr;
}

Node* Graph::GetFirstConnectedNode(const FlowOutput& output) const {
    if (output.connections().empty()) return nullptr;
    return &output.connections().front()->node();
}

void Graph::Start() {
    if (IsPaused()) Resume();
}

void Graph::Pause() {
    if (!IsRunning() || paused_) return;
    paused_ = true;
    routines_.SetPaused(true);
    Notify([](Node& n) { n.OnGraphPaused(); }, State::Running);
}

void Graph::Resume() {
    if (!IsRunning() || !paused_) return;
    paused_ = false;
    routines_.SetPaused(false);
    Notify([](Node& n) { n.OnGraphUnpaused(); }, State::Running);
}

void Graph::Stop(bool success) {
    if (!IsRunning()) return;
    // Holds a shared graph alive to the end of the call, since a handler may drop the last other
    // reference.
    auto hold = weak_from_this().lock();
    // Set before any handler runs, so a nested Stop returns at once and the nodes are not notified
    // twice.
    state_ = State::Stopped;
    paused_ = false;
    succeeded_ = success;
    routines_.SetPaused(false);
    routines_.StopAll();
    GraphRunner::Untrack(*this);
    Notify([success](Node& n) { n.OnGraphStopped(success); }, State::Stopped);
    stopped.Invoke(success);
}

void Graph::Begin() {
    auto hold = weak_from_this().lock();
    state_ = State::Running;
    paused_ = false;
    GraphRunner::Track(*this);
    Notify([](Node& n) { n.OnGraphStarted(); }, State::Running);
}

// Ends the run silently: unlike Stop, it calls no node handler and does not invoke stopped.
void Graph::Discard() {
    if (state_ == State::Running) GraphRunner::Untrack(*this);
    state_ = State::Stopped;
    paused_ = false;
    routines_.StopAll();
}

void Graph::Update() {
    if (!IsRunning() || paused_) return;
    auto hold = weak_from_this().lock();
    for (size_t i = 0; i < nodes_.size() && IsRunning() && !paused_; ++i) {
        Node& n = *nodes_[i];
        Guard(n.name(), [&] { n.OnGraphUpdate(); });
    }
}

void Graph::RunEvent(const std::function<bool(Node&)>& match, Object* sender, bool withSender) {
    // Pausing is not checked, so events still reach the nodes of a paused graph.
    if (!IsRunning()) return;
    auto hold = weak_from_this().lock();
    for (size_t i = 0; i < nodes_.size() && IsRunning(); ++i) {
        Node& n = *nodes_[i];
        if (!match(n)) continue;
        // The cast is unchecked: match must accept only nodes that are EventNodes.
        auto& event = static_cast<EventNode&>(n);
        Guard(n.name(), [&] {
            if (withSender)
                event.Execute(sender, agent(), blackboard_);
            else
                event.Execute(agent(), blackboard_);
        });
    }
}

// Stops early once the state differs from the one announced. If a node stops the graph in
// OnGraphStarted, the nodes after it get no start call.
void Graph::Notify(const std::function<void(Node&)>& call, State state) {
    for (size_t i = 0; i < nodes_.size() && state_ == state; ++i) {
        Node& n = *nodes_[i];
        Guard(n.name(), [&] { call(n); });
    }
}

}  // namespace engine
