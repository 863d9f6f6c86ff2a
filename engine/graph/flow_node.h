#pragma once

#include "engine/graph/node.h"

namespace engine {

// A node that flows pass through: flow inputs with their handlers, typed value inputs, outputs.
class FlowNode : public Node {};

}  // namespace engine
