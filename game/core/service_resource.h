#pragma once

#include <string>

namespace Orvik::detail {

// A copy, in the running game, of the resource packaged at `path` as a T; null when no resource
// of that path and type exists. The game packages no service resources yet, so every lookup finds
// nothing; this is the one place that changes when resources are read from the assets folder.
template <class T>
T* InstantiateServiceResource(const std::string& path) {
    (void)path;
    return nullptr;
}

}  // namespace Orvik::detail
