#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

namespace detail {
// Visits every live object that is active in the hierarchy, scene by scene in load order (the
// kept scene first) and depth first within a scene, until the visitor returns false. Scenes that
// are being unloaded are skipped: what they hold is about to go.
void VisitActiveObjects(const std::function<bool(GameObject&)>& visit);
}  // namespace detail

// The first component that is a T (derived types count) on an object active in the hierarchy, in
// the loaded scenes in load and hierarchy order; null when there is none. Objects not yet woken
// (a scene still being built) are found too. The component's own enabled switch does not matter.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::VisitActiveObjects([&](GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// Every such component, in the same order.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    detail::VisitActiveObjects([&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
