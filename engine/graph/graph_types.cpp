/*
 * Ties the names "Graph" and "FlowGraph" to Graph and GraphAsset in the Types registry.
 */
#include "engine/graph/graph_types.h"

#include "engine/assets/types.h"
#include "engine/graph/graph.h"
#include "engine/graph/graph_asset.h"

namespace engine {

void RegisterGraphTypes() {
    Types::Register<Graph>("Graph");
    Types::Register<GraphAsset>("FlowGraph");
}

}  // namespace engine
