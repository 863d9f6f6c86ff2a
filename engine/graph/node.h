#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/exception.h"
#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/graph/port.h"

namespace engine {

class Behaviour;
class Blackboard;
class Graph;
class GraphDefinition;

// A node of a flow graph. Each graph instance owns fresh nodes: made, given their fields, then
// asked to register their ports (once), then told when the graph starts, pauses, resumes, stops
// and, each frame while it runs, to update. The notifications, the input handlers and the
// execute steps run in the failure guard under the node's name (its class name): a failure is
// logged as "Name: message" and ends only that call. A registration that fails fails the build
// of the instance instead.
//
// Game nodes derive from EventNode (outputs only) or FlowNode (inputs too).
class Node : public Object {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    Graph& graph() const { return *graph_; }
    // The graph's agent (its owner component); null for a graph built only to check its data.
    Behaviour* agent() const;
    Blackboard& blackboard() const;
    // The graph as its own type; throws engine::Exception when it is another one.
    template <class G>
    G& GraphAs() const {
        if (auto* g = dynamic_cast<G*>(graph_)) return *g;
        throw Exception("the graph is not a " + engine::TypeName(typeid(G)));
    }

    // The node's identifier in the graph data, and its place in the graph's node order.
    const std::string& id() const { return id_; }
    size_t index() const { return index_; }

    // Ports in the order they were registered.
    const std::vector<std::unique_ptr<Port>>& ports() const { return ports_; }
    // By identifier; null when there is none.
    Port* FindInput(std::string_view id) const;
    Port* FindOutput(std::string_view id) const;

    // Declares the ports. Runs once per instance, after the fields are set and before any node
    // of the graph starts; it may read the fields and act on the graph. It also runs when a graph
    // asset is checked at load, on an instance that never starts and has no agent.
    virtual void RegisterPorts() {}
    virtual void OnGraphStarted() {}
    virtual void OnGraphPaused() {}
    virtual void OnGraphUnpaused() {}
    virtual void OnGraphStopped(bool /*success*/) {}
    // Each frame while the graph runs and is not paused, driven by the graph runner's object.
    virtual void OnGraphUpdate() {}

    // Runs the routine on the agent, on the graph's account, up to its first wait before
    // returning. It is held while the graph is paused (its timed waits do not run down), and ends
    // when the graph stops, when the agent's StopAllRoutines runs, or when the agent stops being
    // active. A failure inside it is logged under the node's name and ends it. Starts nothing
    // (and logs an error) when the graph is not running or has no active agent.
    RoutineHandle StartRoutine(Routine routine);
    // Keeps the callable (a lambda with captures) alive for as long as its routine runs.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<Routine, F&>>>
    RoutineHandle StartRoutine(F&& make) {
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(make));
        return StartRoutineKeeping((*holder)(), holder);
    }
    // Ends the routine; a running step goes on to its next wait first. Stale handles do nothing.
    void StopRoutine(RoutineHandle& handle);
    // Ends every routine this node started.
    void StopAllRoutines();

    // The node gives up: logs "Name: message" as an error and ends every routine it started (a
    // routine calling this goes on to its next wait, then ends). The graph goes on.
    void Fail(std::string_view message);

protected:
    Node() = default;

    // Port registration; only inside RegisterPorts. Each throws engine::Exception when the
    // identifier is already taken among the node's inputs (or outputs).
    FlowOutput* AddFlowOutput(std::string name, std::string id = {});
    template <class T>
    ValueOutput<T>* AddValueOutput(std::string name, std::function<T()> getter, std::string id = {}) {
        return static_cast<ValueOutput<T>*>(AddPort(
            std::make_unique<ValueOutput<T>>(*this, std::move(name), std::move(getter), std::move(id))));
    }
    FlowInput* AddFlowInput(std::string name, FlowInput::Handler handler, std::string id = {});
    template <class T>
    ValueInput<T>* AddValueInput(std::string name, std::string id = {}) {
        return static_cast<ValueInput<T>*>(
            AddPort(std::make_unique<ValueInput<T>>(*this, std::move(name), std::move(id))));
    }

private:
    friend class Graph;
    friend class GraphDefinition;
    Port* AddPort(std::unique_ptr<Port> port);
    RoutineHandle StartRoutineKeeping(Routine routine, std::shared_ptr<void> callable);

    Graph* graph_ = nullptr;
    std::string id_;
    size_t index_ = 0;
    bool registering_ = false;
    std::vector<std::unique_ptr<Port>> ports_;
    std::vector<RoutineHandle> routines_;
};

}  // namespace engine
