/*
 * Stores a sphere's local centre and radius, reporting each change through ShapeChanged, and
 * builds the scaled shape on demand. Shape carries only the size, while the centre is served
 * separately by LocalCenter.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("center", center_);
    f("radius", radius_);
}

detail::ColliderShape SphereCollider::Shape() const {
    const Vector3 scale = glm::abs(transform()->lossyScale());
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Sphere;
    // Absolute values keep mirrored objects valid: radius 0.5 with scale (1, -3, 2) gives 1.5.
    s.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
