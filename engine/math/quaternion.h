#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace engine {
using Quaternion = glm::quat;
// Degrees, applied Z, then X, then Y.
Quaternion Euler(const Vector3& degrees);
// Degrees in 0..360.
Vector3 EulerAngles(const Quaternion& q);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
}  // namespace engine
