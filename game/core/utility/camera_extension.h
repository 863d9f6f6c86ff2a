#pragma once

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/render/camera.h"

class CameraExtension {
public:
    // The height of the camera's view at that distance: 2 x distance x tan(vertical fov / 2).
    static float GetFrustrumHeight(const engine::Camera& camera, float distance) {
        return 2.0f * distance * std::tan(camera.fieldOfView() * 0.5f * engine::Deg2Rad);
    }
};
