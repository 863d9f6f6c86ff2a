/*
 * Gives each object a slot in a shared table and the generation it was made under; Destroy and
 * DestroyImmediate only pass living objects on to the core.
 */
#include "engine/core/object.h"

#include "engine/core/core.h"

namespace engine {

namespace detail {
std::vector<Slot> g_slots(1);  // slot 0 is never handed out: an empty Ref names it
namespace {
std::vector<uint32_t> g_freeSlots;
int g_nextInstanceId = 1;
}  // namespace
}  // namespace detail

Object::Object() : instanceId_(detail::g_nextInstanceId++) {
    using namespace detail;
    if (!g_freeSlots.empty()) {
        slot_ = g_freeSlots.back();
        g_freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(g_slots.size());
        g_slots.push_back({});
    }
    g_slots[slot_].object = this;
    generation_ = g_slots[slot_].generation;
}

Object::~Object() {
    ReleaseSlot();
}

void Object::ReleaseSlot() {
    using namespace detail;
    Slot& s = g_slots[slot_];
    // The slot may already be released, even reused by a newer object, when the destructor gets
    // here.
    if (s.object != this) return;
    s.object = nullptr;
    // From 1 to 2, say: a Ref that saw 1 stays null after reuse.
    ++s.generation;
    g_freeSlots.push_back(slot_);
}

void Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    detail::Core::Get().RequestRemoval(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    detail::Core::Get().RemoveNow(object);
}

}  // namespace engine
