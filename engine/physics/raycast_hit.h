#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A query hit: a point on the surface of `collider`.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0.0f;
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    // The body's transform when the collider has a body, else the collider's.
    Transform* transform() const;
};

}  // namespace engine
