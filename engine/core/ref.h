#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/exception.h"
#include "engine/core/object.h"

namespace engine {

// A weak handle to an object that reads as null once the object is removed. Hold these, never raw
// pointers, across frames, waits and callbacks. T may be an interface that an Object implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(static_cast<T*>(other.get()));
    }

    // The object, or null when it was removed (or never set).
    T* get() const { return ptr_ && detail::g_slots[slot_].generation == generation_ ? ptr_ : nullptr; }
    // Throws instead of touching a removed object.
    T* operator->() const {
        T* p = get();
        if (!p) throw Exception("reference to a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void Reset() { ptr_ = nullptr; }

private:
    void Assign(T* p) {
        ptr_ = p;
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = static_cast<const Object*>(p);
        else
            o = dynamic_cast<const Object*>(p);
        if (!o || !o->IsAlive()) {
            ptr_ = nullptr;
            return;
        }
        slot_ = o->slotIndex();
        generation_ = o->slotGeneration();
    }

    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Ref<Base> to Ref<Derived>; null when the object is not a Derived.
template <class D, class B>
Ref<D> RefCast(const Ref<B>& r) {
    return Ref<D>(dynamic_cast<D*>(r.get()));
}

}  // namespace engine
