#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Every object owns one slot; a Ref names the slot and the generation it saw. Removing the
// object bumps the generation, so every Ref to it reads null from then on.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern std::vector<Slot> g_slots;

// What an object is, set by the constructors, so removal tells objects apart without a cast.
enum class ObjectKind : uint8_t { Other, GameObject, Component, Transform, Behaviour };
}  // namespace detail

// The base of everything the engine keeps alive: game objects, components, data assets.
namespace detail {
class Core;
}

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }

    // False from the removal on (Destroy at the end of the frame, or DestroyImmediate).
    bool IsAlive() const { return detail::g_slots[slot_].object == this; }

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

protected:
    // Makes every Ref to this object read null; the memory stays until its owner frees it.
    void ReleaseSlot();

private:
    friend class detail::Core;
    std::string name_;
    int instanceId_;
    uint32_t slot_;
    uint32_t generation_;

protected:
    detail::ObjectKind kind_ = detail::ObjectKind::Other;  // fills the padding after the slot
};

// Schedules removal at the end of the frame (or once `delay` scaled seconds have passed). Until
// then the object is alive in every respect. A component leaves its object; a game object goes
// with its children.
void Destroy(Object* object, float delay = 0.0f);
// Removes at once: callbacks, routines, Refs; memory is freed at the end of the frame so a caller
// still on the stack is safe.
void DestroyImmediate(Object* object);

}  // namespace engine
