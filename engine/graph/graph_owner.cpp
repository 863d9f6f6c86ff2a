/*
 * Passes control calls on to the one instance an owner holds, if any. A start keeps that instance
 * while it runs the same definition. Otherwise a new one is built and takes its place.
 */
#include "engine/graph/graph_owner.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

GraphOwnerBase::~GraphOwnerBase() {
    if (graph_) graph_->Discard();
}

void GraphOwnerBase::StopGraph(bool success) {
    if (graph_) graph_->Stop(success);
}

void GraphOwnerBase::PauseGraph() {
    if (graph_) graph_->Pause();
}

void GraphOwnerBase::ResumeGraph() {
    if (graph_) graph_->Resume();
}

Graph* GraphOwnerBase::StartGraphChecked(const GraphDefinition* asset,
                                         const std::function<bool(const Graph&)>& accept,
                                         const std::string& expected) {
    if (!asset) {
        if (!graph_) return nullptr;
        asset = graph_->definition();
    }
    if (graph_ && graph_->definition() == asset && graph_->IsRunning()) {
        graph_->Start();  // resumes when paused
        return graph_.get();
    }
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error(TypeName() + ": the graph '" + asset->source() +
                   "' cannot start because the game object '" +
                   (gameObject() ? gameObject()->name() : std::string()) + "' is inactive");
        return nullptr;
    }
    // Built before the old instance is stopped: if this throws, graph_ is untouched and the old
    // graph runs on.
    std::shared_ptr<Graph> fresh = asset->Instantiate(this, accept, expected);
    if (graph_) graph_->Stop(false);
    // The previous instance lives on while a handler of it is still on the stack.
    graph_ = std::move(fresh);
    // Begin may run node code that starts another graph here and replaces graph_; this reference
    // keeps the instance alive until Begin returns.
    auto hold = graph_;
    hold->Begin();
    return graph_.get();
}

}  // namespace engine
