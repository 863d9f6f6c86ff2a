#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

// Rotations are GLM's unit quaternions; rotation * vector turns the vector (glm's q * v), and
// a * b turns by b first, then by a. In the engine's left-handed space a positive angle about an
// axis turns clockwise looking along the axis: +90 degrees about up takes forward to right.
// Euler angles are degrees, applied about z, then x, then y: Euler(x, y, z) = Y * X * Z.

namespace engine {

using Quaternion = glm::quat;

// glm's constructor takes w first.
inline constexpr Quaternion QuaternionIdentity{1.0f, 0.0f, 0.0f, 0.0f};

Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// The Euler angles of a rotation, each in 0..360 (x in 0..90 or 270..360). Where x is +-90 the
// z turn cannot be told from the y turn, and it reads back as 0.
Vector3 EulerAngles(const Quaternion& q);

// A turn of degrees about axis (any length); identity for a zero axis.
Quaternion AngleAxis(float degrees, const Vector3& axis);

// The rotation that takes forward (0, 0, 1) to forward and up (0, 1, 0) as near to up as it can.
// Identity for a zero forward; when forward lies along up, the shortest turn from (0, 0, 1).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3Up);

// The shortest turn taking the direction from to the direction to.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Interpolations take the shorter way round. Slerp keeps a constant angular speed; Lerp blends and
// normalises. The plain forms clamp t to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

// Turns from towards to by at most maxDegreesDelta, never past it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

// The angle in degrees between two rotations, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
float Dot(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
// The unit rotation along q; identity for a zero quaternion.
Quaternion Normalize(const Quaternion& q);

}  // namespace engine
