#pragma once

#include <memory>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Component;
class Canvas;

// The seam to the render module's cameras. The UI never knows what a camera is: it passes the
// canvas's worldCamera (or the camera a caller gives) through as a Component, and the render
// module installs a bridge that answers for it. Without a bridge (or with a null camera) every
// conversion is the screen-space overlay one: world x and y are screen pixels.
class CanvasCameraBridge {
public:
    virtual ~CanvasCameraBridge() = default;
    // The ray from the camera through a screen point (pixels, origin bottom left).
    virtual Ray ScreenPointToRay(const Component& camera, Vector2 screenPoint) const = 0;
    // The screen point (pixels) of a world point; z is the distance in front of the camera.
    virtual Vector3 WorldToScreenPoint(const Component& camera, const Vector3& world) const = 0;
    // Where a screen-space-camera canvas stands: in front of the camera at planeDistance, scaled
    // so that one canvas unit covers `scaleFactor` pixels. False leaves the canvas in pixel space.
    virtual bool PlaceCanvas(const Component& camera, float planeDistance, float scaleFactor,
                             Vector3& position, Quaternion& rotation, float& worldScale) const = 0;

    static void Install(std::unique_ptr<CanvasCameraBridge> bridge);
    // Null when none is installed. Reset between tests.
    static const CanvasCameraBridge* Current();
};

}  // namespace engine
