#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace desktop {

// What a camera sees, as the six planes of its view-projection matrix (inward normals). A shape
// is tested by a sphere around it: only one wholly outside a plane is left out, so nothing that
// shows can be lost.
class ViewVolume {
public:
    explicit ViewVolume(const engine::Matrix4x4& viewProjection) {
        // Rows of the matrix (glm keeps columns).
        auto row = [&](int i) {
            return engine::Vector4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                                   viewProjection[3][i]);
        };
        const engine::Vector4 x = row(0), y = row(1), z = row(2), w = row(3);
        planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (engine::Vector4& p : planes_) {
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (length > 0) p /= length;
        }
    }

    bool Sees(const engine::Vector3& centre, float radius) const {
        for (const engine::Vector4& p : planes_)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }

private:
    std::array<engine::Vector4, 6> planes_{};
};

// How tall in pixels a sphere of `radius` looks at `viewDepth` along the camera's view, for a
// perspective or an orthographic projection alike: the projection's w at that depth divides.
inline float ScreenDiameter(const engine::Matrix4x4& projection, float viewportHeight, float viewDepth,
                            float radius) {
    const float w = projection[2][3] * viewDepth + projection[3][3];
    if (w <= 1e-4f) return viewportHeight;  // at or behind the eye: as large as it gets
    return radius * std::abs(projection[1][1]) * viewportHeight / w;
}

// Round shapes are built at a few levels of detail; what covers fewer pixels takes fewer
// triangles, which a software rasteriser pays for with every one it sets up.
constexpr int kDetailLevels = 3;
inline int DetailFor(float screenDiameter) {
    if (screenDiameter >= 120) return 0;
    if (screenDiameter >= 40) return 1;
    return 2;
}

// The largest stretch a model matrix gives any direction: scales the radius of a bounding sphere.
inline float LargestScale(const engine::Matrix4x4& model) {
    auto length = [&](int c) {
        return std::sqrt(model[c][0] * model[c][0] + model[c][1] * model[c][1] + model[c][2] * model[c][2]);
    };
    return std::max({length(0), length(1), length(2)});
}

}  // namespace desktop
