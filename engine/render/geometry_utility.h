#pragma once

#include <array>
#include <span>

#include "engine/math/geometry.h"

namespace engine {

class Camera;
class Transform;

class GeometryUtility {
public:
    // The camera's view volume as planes in the order left, right, bottom, top, near, far, with
    // normals pointing inward.
    static std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
    // True when the box is inside every plane or crosses one: only a box wholly behind some plane
    // (on the side its normal points away from) is out.
    static bool TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds);
    // The world-space box around a box in the transform's frame (scale, rotation, position).
    static Bounds TransformBounds(const Transform& transform, const Bounds& local);
};

}  // namespace engine
