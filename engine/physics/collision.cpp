/*
 * Looks up both references on each call: without a body it falls back to the collider's object,
 * and with neither it gives null.
 */
#include "engine/physics/collision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
    if (Rigidbody* rb = rigidbody.get()) return rb->gameObject();
    if (Collider* c = collider.get()) return c->gameObject();
    return nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
