#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/blackboard.h"
#include "engine/graph/event_node.h"
#include "engine/graph/node.h"

namespace engine {

class GraphDefinition;
class GraphOwnerBase;

// A running instance of a flow graph: its nodes in order, their wiring, a blackboard and an agent
// (the owner component). Game graph types derive from it and add fields of their own. Instances
// are made by a graph owner from a GraphDefinition (or graph asset) and are owned by it.
//
// States: built, running (possibly paused), stopped. A stopped instance stays readable (its
// nodes and fields) until its owner starts another one or goes.
class Graph : public Object, public std::enable_shared_from_this<Graph> {
public:
    Graph();
    ~Graph() override;

    Behaviour* agent() const { return agent_.get(); }
    Blackboard& blackboard() { return blackboard_; }
    // The definition it was made from; it must outlive its instances (assets do).
    const GraphDefinition* definition() const { return definition_; }

    bool IsRunning() const { return state_ == State::Running; }
    bool IsPaused() const { return state_ == State::Running && paused_; }
    bool IsStopped() const { return state_ == State::Stopped; }
    // The flag of the last Stop.
    bool succeeded() const { return succeeded_; }

    // On a paused graph, resumes it (no started notification, node state kept); otherwise does
    // nothing. Fresh instances come from the owner (GraphOwner::StartGraph).
    void Start();
    // Holds the node routines (their timed waits do not run down) and the per-frame node
    // updates. Flows, events and routines on other behaviours go on.
    void Pause();
    void Resume();
    // Ends the node routines (a running step reaches its next wait first), then tells every node,
    // in node order, and fires `stopped`. Only the first stop counts.
    void Stop(bool success = true);

    // Fired by Stop with its flag, after the nodes were told.
    Event<bool> stopped;

    const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }
    // The nodes that are a T (derived types count), in node order.
    template <class T>
    std::vector<T*> GetNodes() const {
        std::vector<T*> out;
        for (auto& n : nodes_)
            if (auto* t = dynamic_cast<T*>(n.get())) out.push_back(t);
        return out;
    }
    // The first node that is a T, or null.
    template <class T>
    T* GetNode() const {
        for (auto& n : nodes_)
            if (auto* t = dynamic_cast<T*>(n.get())) return t;
        return nullptr;
    }
    Node* FindNode(std::string_view id) const;
    // The node of the first input wired to the output, or null when nothing is wired to it.
    Node* GetFirstConnectedNode(const FlowOutput& output) const;

    // Runs the execute step (agent, blackboard) of every event node that is a T, in node order.
    // Nothing while the graph is not running; it works while paused.
    template <class T>
    void SendEvent() {
        static_assert(std::is_base_of_v<EventNode, T>, "typed events execute event nodes");
        RunEvent([](Node& n) { return dynamic_cast<T*>(&n) != nullptr; }, nullptr, false);
    }
    // As SendEvent, with the sender handed to each execute step.
    template <class T>
    void ExecuteEvent(Object* sender) {
        static_assert(std::is_base_of_v<EventNode, T>, "typed events execute event nodes");
        RunEvent([](Node& n) { return dynamic_cast<T*>(&n) != nullptr; }, sender, true);
    }

    // The per-frame step the graph runner's object drives.
    void Update();

private:
    friend class GraphDefinition;
    friend class GraphOwnerBase;
    friend class Node;
    enum class State { Built, Running, Stopped };

    // Starts a built instance: running, tracked by the runner, every node told in node order.
    void Begin();
    // The owner goes: ends the routines quietly, without telling the nodes.
    void Discard();
    void RunEvent(const std::function<bool(Node&)>& match, Object* sender, bool withSender);
    // Calls `call` on every node in order, in the guard, while the graph stays in `state`.
    void Notify(const std::function<void(Node&)>& call, State state);

    const GraphDefinition* definition_ = nullptr;
    Ref<Behaviour> agent_;
    Blackboard blackboard_;
    std::vector<std::unique_ptr<Node>> nodes_;
    RoutineGroup routines_;
    State state_ = State::Built;
    bool paused_ = false;
    bool succeeded_ = false;
};

}  // namespace engine
