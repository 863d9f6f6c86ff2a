/*
 * Builds and applies 4x4 transforms. Points enter with w = 1 and pick up the translation column;
 * directions enter with w = 0 and do not.
 */
#include "engine/math/matrix.h"

namespace engine {

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling columns, not rows, makes the scale act before the rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point) {
    Vector4 p = m * Vector4(point, 1.0f);
    float w = p.w != 0.0f ? 1.0f / p.w : 0.0f;
    return Vector3(p) * w;
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point) {
    return Vector3(m * Vector4(point, 1.0f));
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& direction) {
    return Vector3(m * Vector4(direction, 0.0f));
}

}  // namespace engine
