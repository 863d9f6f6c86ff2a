#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component_index.h"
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

// The roles of each exact type worked out so far, by the component index's type number; a type
// never changes its bases, so an answer holds for the process.
inline constexpr uint32_t kKindsUnknown = ~0u;
inline std::vector<uint32_t> kindsByType;
uint32_t WorkOutKinds(const Component& c);

// Inline: the UI passes ask it for every component they meet, many times a frame.
inline uint32_t KindsOf(const Component& c) {
    const int number = ComponentIndex::TypeNumber(c);
    if (number >= 0 && static_cast<size_t>(number) < kindsByType.size()) {
        const uint32_t k = kindsByType[static_cast<size_t>(number)];
        if (k != kKindsUnknown) return k;
    }
    return WorkOutKinds(c);
}

// The first component of the object with the role (its type T has that role), or null.
template <class T>
T* FindKind(const GameObject& go, uint32_t kind) {
    for (auto& c : go.components())
        if ((KindsOf(*c) & kind) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::detail
