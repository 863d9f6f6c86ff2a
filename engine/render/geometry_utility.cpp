/*
 * Builds the planes around a camera's view, tests boxes against planes, and carries boxes from a
 * transform's frame into the world. The box test counts the side a normal points to as inside,
 * which is how the frustum planes are built. The functions share no state.
 */
#include "engine/render/geometry_utility.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    // In camera space (x right, y up, z forward), then carried to the world.
    std::array<std::pair<Vector3, float>, 6> local;
    const float n = camera.nearClipPlane(), f = camera.farClipPlane();
    if (camera.orthographic()) {
        const float h = camera.orthographicSize(), w = h * camera.aspect();
        // Each entry is an inward normal and an offset d, with dot(normal, p) + d >= 0 inside. For
        // w = 10 the first plane gives 0 at x = -10.
        local = {{{{1, 0, 0}, w},
                  {{-1, 0, 0}, w},
                  {{0, 1, 0}, h},
                  {{0, -1, 0}, h},
                  {{0, 0, 1}, -n},
                  {{0, 0, -1}, f}}};
    } else {
        const float ty = std::tan(glm::radians(camera.fieldOfView()) * 0.5f), tx = ty * camera.aspect();
        // The side planes pass through the camera, hence offset 0. The left edge runs along (-tx,
        // 0, 1), and its dot product with (1, 0, tx) is 0.
        local = {{{Normalize(Vector3(1, 0, tx)), 0.0f},
                  {Normalize(Vector3(-1, 0, tx)), 0.0f},
                  {Normalize(Vector3(0, 1, ty)), 0.0f},
                  {Normalize(Vector3(0, -1, ty)), 0.0f},
                  {{0, 0, 1}, -n},
                  {{0, 0, -1}, f}}};
    }
    const Vector3 position = camera.transform()->position();
    const Quaternion rotation = camera.transform()->rotation();
    std::array<Plane, 6> planes;
    for (size_t i = 0; i < 6; ++i) {
        const Vector3 normal = rotation * local[i].first;
        // The normals have length 1, so normal * -d is a point on the plane: the near plane's -n
        // gives (0, 0, n).
        const Vector3 point = position + rotation * (local[i].first * -local[i].second);
        planes[i] = Plane(normal, point);
    }
    return planes;
}

// With no planes the result is true.
bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner farthest along the normal: if even it is behind, the box is out.
        const Vector3 corner =
            bounds.center + Vector3(p.normal.x >= 0 ? bounds.extents.x : -bounds.extents.x,
                                    p.normal.y >= 0 ? bounds.extents.y : -bounds.extents.y,
                                    p.normal.z >= 0 ? bounds.extents.z : -bounds.extents.z);
        if (p.GetDistanceToPoint(corner) < 0) return false;
    }
    return true;
}

Bounds GeometryUtility::TransformBounds(const Transform& transform, const Bounds& local) {
    // Starts as a point at the box's centre, so nothing outside the box is drawn in. The bits of i
    // pick the sides: 5 takes +x, -y, +z.
    Bounds out(transform.TransformPoint(local.center), Vector3(0));
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                                      i & 2 ? local.extents.y : -local.extents.y,
                                                      i & 4 ? local.extents.z : -local.extents.z);
        out.Encapsulate(transform.TransformPoint(corner));
    }
    return out;
}

}  // namespace engine
