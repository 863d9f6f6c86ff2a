#pragma once

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine::detail {

// Which UI roles a component plays, found once per component type: the UI passes walk every
// object of every canvas each frame, and a dynamic_cast per role per component is too slow there.
enum UIKind : uint32_t {
    kRectTransform = 1u << 0,
    kCanvas = 1u << 1,
    kCanvasGroup = 1u << 2,
    kGraphic = 1u << 3,
    kGraphicRaycaster = 1u << 4,
    kMask = 1u << 5,
    kRectMask2D = 1u << 6,
    kLayoutGroup = 1u << 7,
    kLayoutElement = 1u << 8,
    kContentSizeFitter = 1u << 9,
    kCanvasScaler = 1u << 10,
};

uint32_t KindsOf(const Component& c);

// The first component of the object with the role (its type T has that role), or null.
template <class T>
T* FindKind(const GameObject& go, uint32_t kind) {
    for (auto& c : go.components())
        if ((KindsOf(*c) & kind) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::detail
