/*
 * Resolves a hit's body and transform from its collider at call time, giving null when the
 * collider reference is empty instead of dereferencing it.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
