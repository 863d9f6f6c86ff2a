#pragma once

#include "engine/ui/canvas_camera_bridge.h"

namespace engine {

// Answers the UI's camera questions with render-module Cameras. Installed when the first camera
// wakes, unless a bridge is installed already.
class CameraCanvasBridge : public CanvasCameraBridge {
public:
    Ray ScreenPointToRay(const Component& camera, Vector2 screenPoint) const override;
    Vector3 WorldToScreenPoint(const Component& camera, const Vector3& world) const override;
    // In front of the camera at planeDistance, turned like it, one canvas unit covering
    // `scaleFactor` of the camera's pixels.
    bool PlaceCanvas(const Component& camera, float planeDistance, float scaleFactor, Vector3& position,
                     Quaternion& rotation, float& worldScale) const override;
};

}  // namespace engine
