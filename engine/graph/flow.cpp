/*
 * Copies a flow's parameters into a new one and removes parameters, ignoring names not present.
 */
#include "engine/graph/flow.h"

namespace engine {

Flow Flow::Copy() const {
    Flow copy;
    copy.parameters_ = parameters_;
    return copy;
}

void Flow::RemoveParameter(std::string_view name) {
    auto it = parameters_.find(name);
    if (it != parameters_.end()) parameters_.erase(it);
}

}  // namespace engine
