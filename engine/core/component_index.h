#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

namespace detail {

// Every component on an object, listed by its exact type, so a search by type looks only at the
// components of the types it asks for instead of walking every object of every scene. A
// component joins when it is put on its object and leaves when its memory goes; removed ones
// stay listed until then and searches skip them.
class ComponentIndex {
public:
    static void Add(Component& c);
    static void Remove(Component& c);

    // Small numbers for the exact types seen so far, from 0; -1 for a component on no object.
    static int TypeNumber(const Component& c);
    static size_t TypeCount();
    static const std::vector<Component*>& OfType(size_t number);

    // The listed components that are a T (derived types count), in no particular order.
    template <class T>
    static void Collect(std::vector<Component*>& out) {
        // Whether each exact type is a T, worked out once from one of its components.
        static std::vector<int8_t> fits;
        const size_t count = TypeCount();
        if (fits.size() < count) fits.resize(count, -1);
        for (size_t i = 0; i < count; ++i) {
            const auto& list = OfType(i);
            if (list.empty()) continue;
            if (fits[i] < 0) fits[i] = dynamic_cast<T*>(list.front()) != nullptr;
            if (fits[i]) out.insert(out.end(), list.begin(), list.end());
        }
    }

    // Keeps those of `found` that a walk of the loaded scenes would reach (live, on a live object
    // active in the hierarchy, under a root of a loaded scene; scenes being unloaded only when
    // asked) and puts them in the walk's order: scenes in load order, depth first, components in
    // their object's order. With `firstOnly`, only the first of them.
    static void KeepInSceneOrder(std::vector<Component*>& found, bool includeUnloading, bool firstOnly);
};

}  // namespace detail
}  // namespace engine
