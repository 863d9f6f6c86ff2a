#pragma once

#include "engine/math/vector.h"

namespace engine {

// A half-line; the direction is kept at unit length (zero stays zero).
struct Ray {
    Vector3 origin{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(Normalize(direction)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0; the normal is kept at unit length.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& normal, float distance);
    Plane(const Vector3& normal, const Vector3& point);
    // Through three points, with normal along Cross(b - a, c - a).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Dot(normal, point) + distance; }
    // True on the side the normal points to (a point on the plane is not).
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal * GetDistanceToPoint(point);
    }
    Plane flipped() const { return Plane(-normal, -distance); }

    // Where the ray meets the plane. Sets enter to the distance along the ray, and returns true when
    // the ray meets it ahead of its origin. A ray parallel to the plane sets 0 and returns false; a
    // plane behind the ray sets a negative distance and returns false.
    bool Raycast(const Ray& ray, float& enter) const;
};

// An axis-aligned box.
struct Bounds {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 extents{0.0f, 0.0f, 0.0f};  // half the size

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Faces count as inside.
    bool Contains(const Vector3& point) const;
    // Touching boxes intersect.
    bool Intersects(const Bounds& other) const;
    // Grows to hold the point or the box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    // Sets distance to where the ray enters the box (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
