#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    detail::ColliderShape Shape() const override;
    void Reflect(Fields& f);  // isTrigger, center, radius

protected:
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
