/*
 * Converts points between world, viewport and screen space for one view, and keeps that view
 * listed with the render system while it is enabled. World conversions pass through camera space,
 * where z is the distance along the forward axis; the screen variants add a step through the pixel
 * rectangle. That rectangle and the aspect ratio are worked out anew on each call from the target
 * texture or the screen, so results follow a resize at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace engine {

Camera::Camera() {
    receivesFrameCallbacks_ = false;
}

// Neither the viewport rectangle nor the target texture is visited here; those are set through
// SetRect and SetTargetTexture.
void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView_);
    f("nearClipPlane", near_);
    f("farClipPlane", far_);
    f("orthographic", orthographic_);
    f("orthographicSize", orthographicSize_);
    f("depth", depth_);
    f("cullingMask", cullingMask_);
    f("backgroundColor", background_);
    f("useOcclusionCulling", occlusionCulling_);
}

void Camera::Awake() {
    detail::RenderSystem::Get();
}  // the UI's camera bridge comes with it

void Camera::OnEnable() {
    detail::RenderSystem::Get().AddCamera(*this);
}
void Camera::OnDisable() {
    // Find can give null, so disabling a camera when there is no render system does nothing.
    if (auto* system = detail::RenderSystem::Find()) system->RemoveCamera(*this);
}

Camera* Camera::main() {
    auto* system = detail::RenderSystem::Find();
    if (!system) return nullptr;
    for (Camera* c : system->Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    auto* system = detail::RenderSystem::Find();
    return system ? system->Cameras() : std::vector<Camera*>{};
}

void Camera::SetFieldOfView(float degrees) {
    // The perspective conversions divide by tan(angle / 2), which is 0 at 0 degrees and has no
    // value at 180, so both ends stay out of range.
    fieldOfView_ = std::clamp(degrees, 1e-5f, 179.0f);
}

Rect Camera::pixelRect() const {
    const float w = target_ ? static_cast<float>(target_->width()) : static_cast<float>(Screen::width());
    const float h = target_ ? static_cast<float>(target_->height()) : static_cast<float>(Screen::height());
    // Clamps the edges, not the size, so a rectangle reaching over the border loses the part
    // outside: xMin -0.25 and xMax 0.5 on a width of 800 give x 0 and width 400, not 600.
    const float x0 = Clamp01(rect_.xMin()), y0 = Clamp01(rect_.yMin());
    const float x1 = Clamp01(rect_.xMax()), y1 = Clamp01(rect_.yMax());
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const {
    // Rounded because a fraction times a size can land just under a whole pixel, which a cast
    // alone would drop.
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToCamera(const Vector3& world) const {
    // Undoes FromCamera in reverse order: position off first, then rotation. The object's scale
    // plays no part, so distances stay in world units.
    return glm::inverse(transform()->rotation()) * (world - transform()->position());
}

Vector3 Camera::FromCamera(const Vector3& local) const {
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = ToCamera(world);
    if (orthographic_) {
        const float h = orthographicSize_;
        // h is half the view's height: with size 5, a point 2.5 above the axis lands at 0.5 + 0.5
        // * 2.5 / 5 = 0.75.
        return {0.5f + 0.5f * c.x / (h * aspect()), 0.5f + 0.5f * c.y / h, c.z};
    }
    const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // A point in the camera's plane has no projection; keep it finite.
    const float z = std::fabs(c.z) < 1e-7f ? (c.z < 0 ? -1e-7f : 1e-7f) : c.z;
    // z * t is half the height visible at that depth. At 90 degrees t is 1, so a point 10 ahead
    // and 5 up lands at 0.75. The returned z is the unadjusted one; when it is negative the point
    // lies behind the camera and x and y come out mirrored.
    return {0.5f + 0.5f * c.x / (z * t * aspect()), 0.5f + 0.5f * c.y / (z * t), c.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float x = (v.x - 0.5f) * 2.0f, y = (v.y - 0.5f) * 2.0f;
    if (orthographic_) {
        const float h = orthographicSize_;
        return FromCamera({x * h * aspect(), y * h, v.z});
    }
    const float t = std::tan(glm::radians(fieldOfView_) * 0.5f);
    // Depth scales the offsets, so at z 0 each viewport point gives the camera's own position.
    return FromCamera({x * v.z * t * aspect(), y * v.z * t, v.z});
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    if (orthographic_) return Ray(onNear, transform()->forward());
    // Runs from the eye through the near-plane point, so it needs a near distance other than 0:
    // there the two points coincide and leave no direction.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(TRS(transform()->position(), transform()->rotation(), Vector3(1)));
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

}  // namespace engine
