#pragma once

namespace engine {

// Registers the flow graph's own types with engine::Types (idempotent): "Graph" (a graph with no
// fields of its own) and the graph asset type "FlowGraph". Called next to RegisterEngineTypes.
void RegisterGraphTypes();

}  // namespace engine
