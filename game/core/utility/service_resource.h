#pragma once

#include <string>

#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"

namespace Orvik::detail {

// A copy, in the running game, of the resource packaged at `path` as a T; null when no resource
// of that path and type exists.
template <class T>
T* InstantiateServiceResource(const std::string& path) {
    T* resource = engine::Resources::Load<T>(path);
    return resource ? engine::Instantiate(resource) : nullptr;
}

}  // namespace Orvik::detail
