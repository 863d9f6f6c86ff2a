/*
 * Implements the vector operations that need more than a line: projection, reflection, angles and
 * damping. The 2D and 3D overloads share one template for damping and one helper for angles, so a
 * change there affects both. The signed angles take their size from Angle and only their sign from
 * a cross product.
 */
#include "engine/math/vector.h"

#include <algorithm>
#include <cfloat>

namespace engine {
namespace {

template <glm::length_t N>
VectorN<N> SmoothDampN(const VectorN<N>& current, VectorN<N> target, VectorN<N>& velocity, float smoothTime,
                       float maxSpeed, float deltaTime) {
    // Without time nothing moves; the overshoot test below would divide by zero.
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    VectorN<N> originalTarget = target;
    // Limits the length of the whole offset, not each axis, so the capped motion still heads
    // straight for the target.
    VectorN<N> change = ClampMagnitude<N>(current - target, maxSpeed * smoothTime);
    target = current - change;
    VectorN<N> temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    VectorN<N> output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        // A positive dot means output lies past the target as seen from current. Snapping to it
        // makes the difference below zero, so the velocity ends at 0.
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float AngleBetween(float dot, float sqrProduct) {
    // One square root of the multiplied squared lengths replaces two separate ones.
    float denominator = std::sqrt(sqrProduct);
    // A zero-length vector has no direction, so its angle reads as 0 instead of NaN.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    return std::acos(Clamp(dot / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

}  // namespace

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < FLT_EPSILON) return Vector3(0.0f);
    // Dividing by the squared length means onNormal need not be normalised: (3, 4, 0) onto (2, 0,
    // 0) gives (3, 0, 0).
    return onNormal * glm::dot(v, onNormal) / sqrLength;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrLength = glm::dot(planeNormal, planeNormal);
    // With no usable normal there is nothing to remove, so v comes back unchanged, whereas Project
    // returns zero.
    if (sqrLength < FLT_EPSILON) return v;
    return v - planeNormal * glm::dot(v, planeNormal) / sqrLength;
}

Vector3 Reflect(const Vector3& v, const Vector3& normal) {
    // Requires a unit normal, as nothing divides by its length. (1, -1, 0) off (0, 1, 0) has dot
    // -1 and becomes (1, 1, 0).
    return v - 2.0f * glm::dot(normal, v) * normal;
}

float Angle(const Vector3& from, const Vector3& to) {
    return AngleBetween(glm::dot(from, to), SqrMagnitude(from) * SqrMagnitude(to));
}

float Angle(const Vector2& from, const Vector2& to) {
    return AngleBetween(glm::dot(from, to), SqrMagnitude(from) * SqrMagnitude(to));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Sign gives +1 for 0, so opposite vectors yield +180 whatever the axis.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

float SignedAngle(const Vector2& from, const Vector2& to) {
    // Positive from x towards y: (1, 0) to (0, 1) is +90, and the reverse is -90.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return SmoothDampN<3>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return SmoothDampN<2>(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
