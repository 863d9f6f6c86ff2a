#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Fields;

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

// How AddForce and AddTorque read their vector.
enum class ForceMode : int {
    Force = 0,           // newtons, over the step: mass matters
    Impulse = 1,         // newton-seconds, at once: mass matters
    VelocityChange = 2,  // metres per second, at once: mass ignored
    Acceleration = 5     // metres per second squared, over the step: mass ignored
};
ENGINE_ENUM_NAMES(ForceMode, Force, Impulse, VelocityChange, Acceleration)

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
ENGINE_ENUM_NAMES(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ,
                  FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation,
                  FreezeAll)
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A body the physics world moves. Dynamic bodies drive their transform after each step;
// kinematic ones follow their transform. Colliders on its object and on children without a body
// of their own make up its shape; its mass centre is the volume centre of those shapes.
// Forces and impulses added between steps apply at the next step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag: the velocity loses drag × dt of itself every step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    // Radians per second; the angular velocity never exceeds it after a step (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value);

    // Velocity of the mass centre, world space.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second, world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose (its object's pivot). Setting it moves the object at once (a teleport).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Kinematic bodies move there during the next step, pushing what is in the way; dynamic
    // bodies are placed there at once.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Mass centre in the object's frame (unscaled world units) and in world space.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;

    // Ignored on kinematic bodies; wakes a sleeping body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` (lowered by upwardsModifier for the direction), falling
    // off linearly to nothing at `explosionRadius` (a radius of 0 pushes at full force everywhere).
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    // mass, drag, angularDrag, useGravity, isKinematic, constraints, maxAngularVelocity
    void Reflect(Fields& f);

private:
    friend class detail::PhysicsWorld;
    void Changed();
    // Pushes the freeze constraints into the Bullet body.
    void ApplyFactors();
    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
};

}  // namespace engine
