#pragma once

#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Whatever an attacker can pick, approach and strike. Implemented by engine components, so
// engine::Ref<ITarget> can hold one.
class ITarget {
public:
    virtual ~ITarget() = default;

    // The world position of the target's transform.
    virtual engine::Vector3 Position() const = 0;
    // How far in front of the target an attacker stops.
    virtual float ApproachDistance() const = 0;
    // The body radius: distances between fighters are centre distances less both radii.
    virtual float Radius() const = 0;
    // A dead target is not pursued.
    virtual bool IsDead() const = 0;
    // Whether the target may be attacked now.
    virtual bool IsAllowAttack() const = 0;
    virtual engine::GameObject* gameObject() const = 0;
    virtual engine::Transform* transform() const = 0;
};
