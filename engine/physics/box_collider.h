#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's frame.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);

    detail::ColliderShape Shape() const override;
    void Reflect(Fields& f);  // isTrigger, center, size

protected:
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
