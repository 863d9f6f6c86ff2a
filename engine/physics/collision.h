#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point of a contact, seen from the receiver: the normal points from the other collider
// towards this one.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float separation = 0.0f;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter/Exit receive: the other side of the contact.
struct Collision {
    Ref<Collider> collider;              // the other collider
    Ref<Rigidbody> rigidbody;            // the other collider's body, null when it is static
    std::vector<ContactPoint> contacts;  // empty on exit
    Vector3 relativeVelocity{0, 0, 0};   // the other's velocity minus this one's, before the step
    Vector3 impulse{0, 0, 0};            // total impulse the step applied, towards this side

    // The other body's object when it has a body, else the other collider's object.
    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
