#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/render/render_texture.h"
#include "engine/ui/rect.h"

namespace engine {

class Fields;

// A view of the world for the front end to draw: from its object's position, looking along the
// object's forward (+z) axis with y up (the engine's left-handed space). It draws into its target
// texture, or into `rect` (0..1 of the screen). Screen points are pixels from the bottom left of
// the screen (of the texture with one); viewport points 0..1 of the camera's own rectangle; the z
// of either is the distance in front of the camera along its forward axis.
class Camera : public Behaviour {
public:
    Camera();

    // Vertical, in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    Rect rect() const { return rect_; }
    void SetRect(const Rect& viewport) { rect_ = viewport; }
    RenderTexture* targetTexture() const { return target_.get(); }
    void SetTargetTexture(RenderTexture* texture) { target_ = texture; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    bool useOcclusionCulling() const { return occlusionCulling_; }
    void SetUseOcclusionCulling(bool on) { occlusionCulling_ = on; }

    // The part of the screen (or texture) drawn into, in pixels; `rect` clamped to 0..1.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // World to camera space (x right, y up, z forward).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space, depth -1 at the near plane and 1 at the far one.
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera tagged "MainCamera", in the order cameras were enabled; null
    // when there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, depth, cullingMask,
    // backgroundColor, useOcclusionCulling
    void Reflect(Fields& f);

private:
    Vector3 ToCamera(const Vector3& world) const;
    Vector3 FromCamera(const Vector3& local) const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    Rect rect_{0, 0, 1, 1};
    Ref<RenderTexture> target_;
    int cullingMask_ = ~0;
    float depth_ = 0.0f;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    bool occlusionCulling_ = true;
};

}  // namespace engine
