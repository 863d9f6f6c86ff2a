#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/ref.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_definition.h"

namespace engine {

// The untyped part of GraphOwner<G>: a behaviour that runs one graph instance at a time and is
// that graph's agent (node routines run on it). The instance is owned by it and goes with it.
class GraphOwnerBase : public Behaviour {
public:
    ~GraphOwnerBase() override;

    // The owner's own fields; a derived Reflect calls it first.
    void Reflect(Fields& f) { f("graphOnEnable", graphOnEnable); }

    // Stops the running graph (see Graph::Stop). Nothing when none runs.
    void StopGraph(bool success = true);
    void PauseGraph();
    // Resumes a paused graph; never restarts it.
    void ResumeGraph();
    bool IsGraphPaused() const { return graph_ && graph_->IsPaused(); }
    bool IsGraphRunning() const { return graph_ && graph_->IsRunning(); }

    // Sends the typed event to the running graph (see Graph::SendEvent).
    template <class T>
    void SendEvent() {
        if (graph_) graph_->SendEvent<T>();
    }

protected:
    GraphOwnerBase() = default;
    Graph* StartGraphChecked(const GraphDefinition* asset, const std::function<bool(const Graph&)>& accept,
                             const std::string& expected);
    Graph* graph() const { return graph_.get(); }

    // Data-set: a graph asset (a GraphDefinition) started when the owner is enabled; none by
    // default, when the owner's code starts its graphs itself.
    Ref<DataAsset> graphOnEnable;

private:
    std::shared_ptr<Graph> graph_;
};

// A graph owner typed for a graph type G: a game's level runner derives from GraphOwner<Level>.
template <class G>
class GraphOwner : public GraphOwnerBase {
public:
    // Starts the asset with this component as agent and returns the running instance:
    //  - while an instance of this asset is paused, resumes it (no started notification, node
    //    state kept); while one runs, leaves it;
    //  - otherwise makes a fresh instance (a copy of the asset's graph and node fields), wires it,
    //    stops the previous instance if it still runs (success false) and starts the new one,
    //    telling every node in node order.
    // Throws engine::Exception when the asset does not build or its graph type is not a G (the
    // previous instance then goes on). Starts nothing and logs an error while this object is not
    // active in the hierarchy.
    G* StartGraph(const GraphDefinition& asset) {
        return static_cast<G*>(StartGraphChecked(
            &asset, [](const Graph& g) { return dynamic_cast<const G*>(&g) != nullptr; },
            engine::TypeName(typeid(G))));
    }
    // As above with the asset of the current instance: resumes it when paused, else restarts it
    // when stopped. Null when there has been none.
    G* StartGraph() {
        return static_cast<G*>(StartGraphChecked(
            nullptr, [](const Graph& g) { return dynamic_cast<const G*>(&g) != nullptr; },
            engine::TypeName(typeid(G))));
    }

    // The current instance: the running one, or the last one after it stopped (still readable
    // until the next start). Null before the first start.
    G* CurrentGraph() const { return static_cast<G*>(graph()); }

    // Starts graphOnEnable, when set, each time the owner is enabled (as StartGraph(asset):
    // a paused instance resumes). A failure to build is logged and ends only this call.
    void OnEnable() override {
        auto* asset = dynamic_cast<const GraphDefinition*>(graphOnEnable.get());
        if (!asset) return;
        Guard(TypeName(), [this, asset] { StartGraph(*asset); });
    }
};

}  // namespace engine
