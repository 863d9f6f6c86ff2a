#include "engine/math/quaternion.h"

#include <algorithm>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Rounding noise just below a full turn reads as 0, so an unturned axis shows 0, not 359.9999.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float length = Magnitude(axis);
    if (length < 1e-12f) return QuaternionIdentity;
    return glm::angleAxis(degrees * Deg2Rad, axis / length);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3Up) * AngleAxis(x, Vector3Right) * AngleAxis(z, Vector3Forward);
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& rotation) {
    Quaternion q = Normalize(rotation);
    // Entries (row, column) of the matrix Y * X * Z.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    // m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
    float cosX = std::sqrt(m02 * m02 + m22 * m22);
    float x = std::atan2(-m12, cosX);
    float y, z;
    if (cosX > 1e-5f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; give it all to y.
        y = std::atan2(-m20, m00);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Normalize(from), b = Normalize(to);
    if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f) return QuaternionIdentity;
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return QuaternionIdentity;
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis square to from.
        Vector3 axis = glm::cross(Vector3Right, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vector3Up, a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = glm::cross(a, b);
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Normalize(forward);
    if (SqrMagnitude(f) == 0.0f) return QuaternionIdentity;
    Vector3 right = glm::cross(up, f);
    float rightLength = Magnitude(right);
    if (rightLength < 1e-6f) return FromToRotation(Vector3Forward, f);
    right /= rightLength;
    Vector3 trueUp = glm::cross(f, right);
    // Columns are where the rotation takes x, y and z.
    return Normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

Quaternion Normalize(const Quaternion& q) {
    float length = std::sqrt(glm::dot(q, q));
    if (length < 1e-12f) return QuaternionIdentity;
    return q / length;
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1.0f - 1e-6f) return Normalize(a + (end - a) * t);
    // At either end the sine weights below are exactly 0 and 1: the same sum without the sines,
    // which a pose blended at full weight asks for on every bone of every frame.
    if (t == 1.0f) return Normalize(a * 0.0f + end);
    if (t == 0.0f) return Normalize(a + end * 0.0f);
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    return Normalize(a * (std::sin((1.0f - t) * theta) / sinTheta) + end * (std::sin(t * theta) / sinTheta));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + end * t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Rotations this close count as equal; acos is too coarse there.
    if (d > 1.0f - 0.000001f) return 0.0f;
    return std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

}  // namespace engine
