/*
 * Answers the UI's questions about a camera that it holds only as a Component, by casting to
 * Camera first. For another component, rays and points fall back to taking screen units as world
 * units seen along +z, while canvas placement is refused.
 */
#include "engine/render/camera_canvas_bridge.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

Ray CameraCanvasBridge::ScreenPointToRay(const Component& camera, Vector2 screenPoint) const {
    if (auto* c = dynamic_cast<const Camera*>(&camera))
        return c->ScreenPointToRay(Vector3(screenPoint, 0.0f));
    return Ray(Vector3(screenPoint, -1000.0f), Vector3(0, 0, 1));
}

Vector3 CameraCanvasBridge::WorldToScreenPoint(const Component& camera, const Vector3& world) const {
    if (auto* c = dynamic_cast<const Camera*>(&camera)) return c->WorldToScreenPoint(world);
    return world;
}

bool CameraCanvasBridge::PlaceCanvas(const Component& camera, float planeDistance, float scaleFactor,
                                     Vector3& position, Quaternion& rotation, float& worldScale) const {
    auto* c = dynamic_cast<const Camera*>(&camera);
    // Also guards the division by pixel height below; on false the three outputs are left
    // untouched.
    if (!c || c->pixelHeight() <= 0) return false;
    const Transform* t = c->transform();
    position = t->position() + t->forward() * planeDistance;
    rotation = t->rotation();
    const float visibleHeight = c->orthographic()
                                    ? 2.0f * c->orthographicSize()
                                    : 2.0f * planeDistance * std::tan(glm::radians(c->fieldOfView()) * 0.5f);
    // World units per pixel, times the scale: at 90 degrees, distance 10 and 1000 pixels, 20 /
    // 1000 = 0.02.
    worldScale = scaleFactor * visibleHeight / static_cast<float>(c->pixelHeight());
    return true;
}

}  // namespace engine
