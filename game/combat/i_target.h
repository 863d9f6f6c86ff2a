#pragma once

#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Orvik::RuntimeFlow {
class Character;
class Enemy;
}  // namespace Orvik::RuntimeFlow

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

    // The fighter behind the target, as a dynamic_cast would find it: the AI asks every frame, and
    // a cast from this interface searches the class graph.
    virtual Orvik::RuntimeFlow::Character* AsCharacter() { return nullptr; }
    virtual Orvik::RuntimeFlow::Enemy* AsEnemy() { return nullptr; }
};
