#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace engine::detail {

// Every component on an object, listed by its exact type, so a search by type looks only at the
// components of the types it asks for instead of walking every object of every scene. A
// component joins when it is put on its object and leaves when its memory goes; removed ones
// stay listed until then and searches skip them.
class ComponentIndex {
public:
    static void Add(Component& c);
    static void Remove(Component& c);

    // Small numbers for the exact types seen so far, from 0; -1 for a component on no object.
    static int TypeNumber(const Component& c) { return c.indexType_; }
    static size_t TypeCount();
    static const std::vector<Component*>& OfType(size_t number);

    // The listed components that are a T (derived types count), in no particular order.
    template <class T>
    static void Collect(std::vector<Component*>& out) {
        // Whether each exact type is a T is worked out once, from one of its components; the
        // types not yet worked out are those whose lists were empty whenever they were looked at.
        static std::vector<size_t> fitting, unknown;
        static size_t seen = 0;
        for (const size_t count = TypeCount(); seen < count; ++seen) unknown.push_back(seen);
        for (size_t k = 0; k < unknown.size();) {
            const auto& list = OfType(unknown[k]);
            if (list.empty()) {
                ++k;
                continue;
            }
            if (dynamic_cast<T*>(list.front())) fitting.push_back(unknown[k]);
            unknown[k] = unknown.back();
            unknown.pop_back();
        }
        for (const size_t i : fitting) {
            const auto& list = OfType(i);
            out.insert(out.end(), list.begin(), list.end());
        }
    }

    // Whether c's class is exactly T (a subclass does not match), as typeid would tell, with the
    // type names compared once per exact type instead of on every call.
    template <class T>
    static bool IsExactly(const Component& c) {
        static std::vector<int8_t> exact;  // by type number; -1 while not worked out
        const int number = TypeNumber(c);
        if (number < 0) return typeid(c) == typeid(T);
        const auto n = static_cast<size_t>(number);
        if (exact.size() <= n) exact.resize(n + 1, -1);
        if (exact[n] < 0) exact[n] = typeid(c) == typeid(T);
        return exact[n] != 0;
    }

    // Keeps those of `found` that a walk of the loaded scenes would reach (live, on a live object
    // active in the hierarchy, under a root of a loaded scene; scenes being unloaded only when
    // asked) and puts them in the walk's order: scenes in load order, depth first, components in
    // their object's order. With `firstOnly`, only the first of them.
    static void KeepInSceneOrder(std::vector<Component*>& found, bool includeUnloading, bool firstOnly);
};

}  // namespace engine::detail
