/*
 * Keeps a box's centre and size, reports each change through ShapeChanged, and works out scaled
 * half extents on demand.
 */
#include "engine/physics/box_collider.h"

#include "engine/assets/fields.h"
#include "engine/core/transform.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("center", center_);
    f("size", size_);
}

detail::ColliderShape BoxCollider::Shape() const {
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Box;
    // Negative sizes and mirrored scales still give positive extents: size 2 at scale -3 gives 3.
    s.halfExtents = glm::abs(size_) * 0.5f * glm::abs(transform()->lossyScale());
    return s;
}

}  // namespace engine
