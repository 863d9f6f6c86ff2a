#pragma once

#include <memory>
#include <type_traits>

#include "engine/assets/data_asset.h"
#include "engine/assets/field_context.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

// Copies of objects and assets.
//
// Instantiate of a GameObject (a template's root, or any live object) builds a copy of its whole
// tree: every object and component exists, with its reflected fields copied (other members keep
// their initialisers), before the first Awake; the copy wakes before Instantiate returns when it
// is active. References that point into the copied tree point to the copy's counterparts;
// references outside it stay as they were. The copy's root is named "<name>(Clone)", active as
// the template says (or as the original is).
//   Instantiate(t)                       at the scene root, at the original's world placement
//   Instantiate(t, parent)               under parent, keeping the original's local placement
//   Instantiate(t, parent, true)         under parent, keeping the original's world placement
//   Instantiate(t, position, rotation)   at the scene root (or under parent), at that world pose
//   Instantiate(t, parent, position, rotation)
// Instantiate of a component copies its whole object and returns the copy's component.
// Instantiate of a data asset returns a copy owned by the caller: every reflected field copied,
// nested records, lists and arrays deeply; references to other assets and templates stay shared.

namespace engine {

namespace detail {
struct Placement {
    Transform* parent = nullptr;
    bool worldPositionStays = false;
    bool hasPose = false;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
};
// Copies the tree; `map`, when given, receives original -> copy for every object and component.
GameObject* CloneObject(const GameObject& original, const Placement& placement, CopyContext* map);
std::unique_ptr<DataAsset> CloneAsset(const DataAsset& asset);
[[noreturn]] void FailNullOriginal();

template <class T>
auto InstantiateWith(const T* original, const Placement& placement) {
    if (!original || !original->IsAlive()) FailNullOriginal();
    if constexpr (std::is_same_v<T, GameObject>) {
        return CloneObject(*original, placement, nullptr);
    } else {
        static_assert(std::is_base_of_v<Component, T>,
                      "engine::Instantiate copies objects, components and data assets");
        CopyContext map;
        CloneObject(*original->gameObject(), placement, &map);
        return dynamic_cast<T*>(map.Map(const_cast<T*>(original)));
    }
}
}  // namespace detail

template <class T>
concept Instantiable = std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>;

template <Instantiable T>
T* Instantiate(const T* original) {
    return detail::InstantiateWith(original, {});
}
template <Instantiable T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays = false) {
    return detail::InstantiateWith(original, {parent, worldPositionStays});
}
template <Instantiable T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    return detail::InstantiateWith(original, {parent, false, true, position, rotation});
}
template <Instantiable T>
T* Instantiate(const T* original, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    return detail::InstantiateWith(original, {parent, false, true, position, rotation});
}

template <class T>
requires std::is_base_of_v<DataAsset, T> std::unique_ptr<T> Instantiate(const T* asset) {
    if (!asset || !asset->IsAlive()) detail::FailNullOriginal();
    // The copy has the asset's own class, which is a T.
    return std::unique_ptr<T>(static_cast<T*>(detail::CloneAsset(*asset).release()));
}

template <class T, class... A>
auto Instantiate(const Ref<T>& original, A&&... args) {
    return Instantiate(static_cast<const T*>(original.get()), std::forward<A>(args)...);
}

}  // namespace engine
