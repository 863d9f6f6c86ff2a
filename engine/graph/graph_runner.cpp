/*
 * Keeps a per-application list of tracked graphs and updates them from one component. Track adds a
 * graph and makes the component when needed, Untrack removes it, and Update walks the list each
 * frame. The list outlives the component, so a replacement picks up the graphs already tracked.
 */
#include "engine/graph/graph_runner.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/graph/graph.h"

namespace engine {

namespace {

// Per application, so every test starts without graphs or a runner.
struct RunningGraphs {
    std::vector<std::weak_ptr<Graph>> graphs;
    Ref<GraphRunner> runner;
};

}  // namespace

GraphRunner* GraphRunner::Find() {
    auto* state = Application::FindService<RunningGraphs>();
    return state ? state->runner.get() : nullptr;
}

void GraphRunner::Track(Graph& graph) {
    auto& state = Application::Service<RunningGraphs>();
    state.graphs.push_back(graph.weak_from_this());
    if (!state.runner) state.runner = GameObject::Create("GraphRunner")->AddComponent<GraphRunner>();
}

void GraphRunner::Untrack(Graph& graph) {
    auto* state = Application::FindService<RunningGraphs>();
    if (!state) return;
    // Entries whose graph is gone are swept out here too.
    std::erase_if(state->graphs, [&](const std::weak_ptr<Graph>& g) {
        auto locked = g.lock();
        return !locked || locked.get() == &graph;
    });
}

void GraphRunner::Update() {
    auto* state = Application::FindService<RunningGraphs>();
    // Only the current runner drives the graphs, so a second one cannot update them twice in a
    // frame.
    if (!state || state->runner.get() != this) return;
    // Graphs started during these updates wait for the next frame.
    auto graphs = state->graphs;
    for (auto& weak : graphs)
        if (auto graph = weak.lock()) graph->Update();
}

}  // namespace engine
