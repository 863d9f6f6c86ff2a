/*
 * Implements the plane and box tests. A plane is built from a normalised normal and an offset, and
 * a box is stored as centre and half size, so the box methods first derive the min and max corners
 * and work on those. Growing a box goes back through SetMinMax, which turns corners into centre
 * and extents again.
 */
#include "engine/math/geometry.h"

#include <algorithm>

namespace engine {

Plane::Plane(const Vector3& n, float d) : normal(Normalize(n)), distance(d) {}

// The normal in the Dot is the member, already normalised because it is declared before distance;
// the raw n would give a wrong offset unless it had unit length.
Plane::Plane(const Vector3& n, const Vector3& point) : normal(Normalize(n)), distance(-Dot(normal, point)) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Normalize(Cross(b - a, c - a))), distance(-Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Dot(ray.direction, normal);
    float toPlane = -Dot(ray.origin, normal) - distance;
    if (Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(origin + direction * enter, normal) + distance = 0. From height 5 straight down
    // onto the plane y = 0, along is -1 and toPlane is -5, so enter is 5.
    enter = toPlane / along;
    return enter > 0.0f;
}

void Bounds::SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since the box grown around both spans everything between
    // them.
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::clamp(point, min(), max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    return SqrMagnitude(point - ClosestPoint(point));
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between its latest entry and earliest exit.
    Vector3 lo = min(), hi = max();
    // Starting at 0 rejects boxes behind the origin and yields 0 for a ray that starts inside.
    float enter = 0.0f, exit = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to this slab never crosses its faces, so only its origin decides;
        // dividing by d could give infinity or NaN.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        // With a negative d the ray meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

}  // namespace engine
