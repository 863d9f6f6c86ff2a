#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/quaternion.h"

// 4x4 matrices are GLM's (column-major, column vectors: m * p).

namespace engine {

using Matrix4x4 = glm::mat4;
using Matrix3x3 = glm::mat3;

// Scale first, then rotation, then translation.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// The point through the full matrix, divided by w (projections work).
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
// The point through an affine matrix (no divide).
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point);
// The direction through the rotation and scale part only.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction);

}  // namespace engine
