#pragma once

#include "engine/math/vector.h"

namespace engine {

class Component;
class RectTransform;

// Conversions between screen points (pixels, origin bottom left), world points and a rectangle's
// local points. `camera` is the canvas's camera (Canvas::eventCamera()): null for a screen-space
// overlay canvas, where world x and y are screen pixels. A camera goes through the installed
// CanvasCameraBridge; without one it is treated as null.
class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point. False when the camera looks
    // along the plane or away from it.
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   const Component* camera, Vector3& worldPoint);
    // The same point in the rectangle's local space (the pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   const Component* camera, Vector2& localPoint);
    // The same, for a rectangle already placed (RectTransform::Sync) since anything above it
    // last moved: many points in one rectangle need one sync, not one each.
    static bool ScreenPointToLocalPointInSyncedRectangle(RectTransform& rect, Vector2 screenPoint,
                                                         const Component* camera, Vector2& localPoint);
    // Edges count as inside.
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                             const Component* camera);
    static Vector2 WorldToScreenPoint(const Component* camera, const Vector3& worldPoint);
};

}  // namespace engine
