#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_index.h"
#include "engine/core/game_object.h"

namespace engine {

// Whether c's class is exactly T (a subclass does not match), as typeid(c) == typeid(T) tells, but
// with the class names compared once per class instead of on every call.
template <class T>
bool IsExactly(const Component& c) {
    return detail::ComponentIndex::IsExactly<T>(c);
}

// The first component that is a T (derived types count) on an object active in the hierarchy, in
// the loaded scenes in load and hierarchy order; null when there is none. Objects not yet woken
// (a scene still being built) are found too. The component's own enabled switch does not matter.
template <class T>
T* FindObjectOfType() {
    // Only the components of the types that are a T are looked at, not every object.
    std::vector<Component*> found;
    detail::ComponentIndex::Collect<T>(found);
    detail::ComponentIndex::KeepInSceneOrder(found, false, true);
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

// Every such component, in the same order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<Component*> found;
    detail::ComponentIndex::Collect<T>(found);
    detail::ComponentIndex::KeepInSceneOrder(found, false, false);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
}

}  // namespace engine
