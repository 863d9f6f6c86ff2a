#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Fields;
class Rigidbody;
struct RaycastHit;

namespace detail {
class PhysicsWorld;
struct ColliderState;

// A collider's shape in its own frame, in world units (the object's scale applied).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float halfSegment = 0.0f;               // capsule: half the distance between its cap centres
    int axis = 1;                           // capsule: 0 x, 1 y, 2 z
};
}  // namespace detail

// A shape on an object. It moves with the nearest Rigidbody on its object or its parents and is
// static without one. A trigger reports overlaps instead of colliding. Size and centre are read
// in the object's frame with its world scale. Its on/off switch is the Behaviour one (so data and
// data events can switch it); disabling it takes it out of the world without exit callbacks.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with; null while it is static or out of the world.
    Rigidbody* attachedRigidbody() const;

    // The point of the shape nearest to `position`; the position itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& position) const;

    // The world-space box around the shape.
    Bounds bounds() const;
    // The point of bounds() nearest to `position`.
    Vector3 ClosestPointOnBounds(const Vector3& position) const { return bounds().ClosestPoint(position); }
    // Where the ray meets this collider alone within maxDistance (a ray starting inside misses).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape's centre and rotation in world space.
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;
    // The shape in its own frame, scaled to world units.
    virtual detail::ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f);  // isTrigger

protected:
    Collider();
    // Shape parameters changed: the world rebuilds what uses them.
    void ShapeChanged();
    virtual Vector3 LocalCenter() const = 0;

private:
    friend class detail::PhysicsWorld;
    std::unique_ptr<detail::ColliderState> state_;
    bool isTrigger_ = false;
};

}  // namespace engine
