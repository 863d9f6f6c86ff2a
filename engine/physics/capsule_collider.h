#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis (`direction` 0 x, 1 y, 2 z); `height` counts the caps and is
// never less than the diameter.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are ignored.
    void SetDirection(int direction);

    detail::ColliderShape Shape() const override;
    void Reflect(Fields& f);  // isTrigger, center, radius, height, direction

protected:
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
