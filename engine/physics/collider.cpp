/*
 * Ties a shape to the physics world and answers geometry queries about it alone. Enabling
 * registers it, disabling removes it, and ShapeChanged reaches the world only while it is
 * registered. The queries compute the shape and pose afresh on each call; ClosestPoint and Raycast
 * work in the shape's own frame and turn the answer back to world space.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

using detail::PhysicsWorld;

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->proxy.collider = this;
}

Collider::~Collider() {
    // Find may return null when there is no world left to leave.
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
    PhysicsWorld::ForgetIgnored(*this);
}

void Collider::Reflect(Fields& f) {
    f("isTrigger", isTrigger_);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}
void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Find()) w->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (state_->registered)
        if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->registered ? state_->home : nullptr;
}

Vector3 Collider::worldCenter() const {
    return transform()->TransformPoint(LocalCenter());
}
Quaternion Collider::worldRotation() const {
    return transform()->rotation();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    const Vector3 center = worldCenter();
    const Quaternion rot = worldRotation();
    // Only rotation and translation are undone here, because Shape already includes the scale.
    return center + rot * detail::ClosestPointLocal(Shape(), glm::inverse(rot) * (position - center));
}

Bounds Collider::bounds() const {
    const detail::ColliderShape s = Shape();
    const glm::mat3 r = glm::mat3_cast(worldRotation());
    // The absolute rotation matrix gives the reach along each world axis: half extents (2, 1, 1)
    // turned 90 degrees about y become (1, 1, 2).
    glm::mat3 a;
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) a[c][k] = std::fabs(r[c][k]);
    Vector3 extents(0);
    switch (s.kind) {
        case detail::ColliderShape::Kind::Box:
            extents = a * s.halfExtents;
            break;
        case detail::ColliderShape::Kind::Sphere:
            extents = Vector3(s.radius);
            break;
        case detail::ColliderShape::Kind::Capsule: {
            // The inner segment is rotated like a thin box, then the radius is added on every
            // side: an upright capsule with both at 0.5 gives (0.5, 1, 0.5).
            Vector3 axis(0);
            axis[s.axis] = s.halfSegment;
            extents = a * axis + Vector3(s.radius);
            break;
        }
    }
    return Bounds(worldCenter(), extents * 2.0f);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Vector3 center = worldCenter();
    const Quaternion rot = worldRotation();
    const Quaternion inv = glm::inverse(rot);
    if (SqrMagnitude(ray.direction) == 0.0f) return false;
    float t;
    Vector3 n;
    if (!detail::RayShape(Shape(), inv * (ray.origin - center), inv * ray.direction, 0.0f, t, n) ||
        t > maxDistance)
        return false;
    // hit is written only from here on, so a miss leaves the caller's value untouched.
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = Normalize(rot * n);
    hit.collider = const_cast<Collider*>(this);
    return true;
}

}  // namespace engine
