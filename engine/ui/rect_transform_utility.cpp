#include "engine/ui/rect_transform_utility.h"

#include "engine/math/geometry.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool WorldPointInSyncedRectangle(RectTransform& rect, Vector2 screenPoint, const Component* camera,
                                 Vector3& worldPoint) {
    const CanvasCameraBridge* bridge = CanvasCameraBridge::Current();
    // Without a camera the eye looks along +z from in front of every canvas.
    Ray ray(Vector3(screenPoint.x, screenPoint.y, -100000.0f), Vector3(0, 0, 1));
    if (camera && bridge) ray = bridge->ScreenPointToRay(*camera, screenPoint);
    Transform* t = rect.transform();
    const Plane plane(t->rotation() * Vector3(0, 0, -1), t->position());
    float enter = 0;
    // Either face counts: a canvas seen from behind is still under the point.
    if (!plane.Raycast(ray, enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Component* camera, Vector3& worldPoint) {
    rect.Sync();
    return WorldPointInSyncedRectangle(rect, screenPoint, camera, worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Component* camera, Vector2& localPoint) {
    rect.Sync();
    return ScreenPointToLocalPointInSyncedRectangle(rect, screenPoint, camera, localPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInSyncedRectangle(RectTransform& rect, Vector2 screenPoint,
                                                                    const Component* camera,
                                                                    Vector2& localPoint) {
    Vector3 world;
    if (!WorldPointInSyncedRectangle(rect, screenPoint, camera, world)) return false;
    const Vector3 local = rect.transform()->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        const Component* camera) {
    // A rectangle scaled to nothing on the screen (a button shrunk to hide it) covers no point;
    // the inverse of its transform would put every point at its pivot.
    const Vector3 scale = rect.transform()->lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Component* camera, const Vector3& worldPoint) {
    const CanvasCameraBridge* bridge = CanvasCameraBridge::Current();
    if (camera && bridge) {
        const Vector3 s = bridge->WorldToScreenPoint(*camera, worldPoint);
        return {s.x, s.y};
    }
    return {worldPoint.x, worldPoint.y};
}

}  // namespace engine
