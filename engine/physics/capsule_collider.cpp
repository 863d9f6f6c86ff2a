/*
 * Stores the dimensions as given and resolves them in Shape, where negative signs are dropped and
 * a short height is raised.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2 || direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("center", center_);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

detail::ColliderShape CapsuleCollider::Shape() const {
    const Vector3 scale = glm::abs(transform()->lossyScale());
    const int a = direction_;
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Capsule;
    s.axis = a;
    // The cross-section must stay round, so the larger of the two scales across the axis sets the
    // radius.
    s.radius = std::fabs(radius_) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float height = std::max(std::fabs(height_) * scale[a], 2.0f * s.radius);
    // Radius 0.5 and height 2 at unit scale give 0.5. Height 0.5 is first raised to 1, which gives
    // 0, a sphere.
    s.halfSegment = height * 0.5f - s.radius;
    return s;
}

}  // namespace engine
