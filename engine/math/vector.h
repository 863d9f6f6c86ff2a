#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/scalar.h"

// Vectors are GLM's. The engine's space is left-handed with y up: x to the right (along the
// street), z forward (depth). Formatting: FormatValue in engine/core/format.h.

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

inline constexpr Vector3 Vector3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3Back{0.0f, 0.0f, -1.0f};
inline constexpr Vector2 Vector2Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2One{1.0f, 1.0f};
inline constexpr Vector2 Vector2Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2Right{1.0f, 0.0f};

template <glm::length_t N>
using VectorN = glm::vec<N, float, glm::defaultp>;

template <glm::length_t N>
float Dot(const VectorN<N>& a, const VectorN<N>& b) {
    return glm::dot(a, b);
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

template <glm::length_t N>
float SqrMagnitude(const VectorN<N>& v) {
    return glm::dot(v, v);
}
template <glm::length_t N>
float Magnitude(const VectorN<N>& v) {
    return std::sqrt(glm::dot(v, v));
}
template <glm::length_t N>
float Distance(const VectorN<N>& a, const VectorN<N>& b) {
    return Magnitude(b - a);
}

// The unit vector along v, or zero for a vector too short to have a direction.
template <glm::length_t N>
VectorN<N> Normalize(const VectorN<N>& v) {
    float length = Magnitude(v);
    return length > 1e-5f ? v / length : VectorN<N>(0.0f);
}

template <glm::length_t N>
VectorN<N> LerpUnclamped(const VectorN<N>& a, const VectorN<N>& b, float t) {
    return a + (b - a) * t;
}
template <glm::length_t N>
VectorN<N> Lerp(const VectorN<N>& a, const VectorN<N>& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Steps towards target by at most maxDistanceDelta, never past it.
template <glm::length_t N>
VectorN<N> MoveTowards(const VectorN<N>& current, const VectorN<N>& target, float maxDistanceDelta) {
    VectorN<N> delta = target - current;
    float sqrDistance = SqrMagnitude(delta);
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

// v shortened to maxLength when it is longer.
template <glm::length_t N>
VectorN<N> ClampMagnitude(const VectorN<N>& v, float maxLength) {
    float sqrLength = SqrMagnitude(v);
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

// Component-wise product.
template <glm::length_t N>
VectorN<N> Scale(const VectorN<N>& a, const VectorN<N>& b) {
    return a * b;
}
template <glm::length_t N>
VectorN<N> Min(const VectorN<N>& a, const VectorN<N>& b) {
    return glm::min(a, b);
}
template <glm::length_t N>
VectorN<N> Max(const VectorN<N>& a, const VectorN<N>& b) {
    return glm::max(a, b);
}

// The part of v along onNormal (zero for a zero normal).
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// The part of v in the plane through the origin with that normal (v itself for a zero normal).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// v mirrored by the plane with that (unit) normal.
Vector3 Reflect(const Vector3& v, const Vector3& normal);

// The unsigned angle between two directions in degrees, 0..180; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
float Angle(const Vector2& from, const Vector2& to);
// The angle signed by the turn's sense about axis (positive when cross(from, to) points along it;
// a zero cross product counts as positive).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Positive for a counter-clockwise turn in the x-y plane.
float SignedAngle(const Vector2& from, const Vector2& to);

// SmoothDamp of a point (see scalar.h): critically damped, speed capped at maxSpeed.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine
