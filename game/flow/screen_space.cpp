/*
 * Turns offsets at the screen's edges into points on the street plane and tells on which side of
 * the view a point lies. The anchored FromSpace rebuilds the edge matrices from the camera before
 * it maps. GetAlign instead uses the planes stored by the last Calculate, which has to be called
 * again after the camera moves.
 */
#include "game/flow/screen_space.h"

#include "engine/math/quaternion.h"
#include "engine/render/geometry_utility.h"

namespace Orvik::RuntimeFlow {

engine::Vector3 ScreenSpace::FromSpace(engine::Vector2 point) const {
    return {point.x, point.y, depth};
}

engine::Vector3 ScreenSpace::FromSpace(engine::Vector2 point, ScreenSpaceAnchor anchor,
                                       engine::Camera* camera) {
    CalculcateAnchors(camera);
    const engine::Vector3 offset(point.x, point.y, 0.0f);
    switch (anchor) {
        case ScreenSpaceAnchor::Left:
            return engine::MultiplyPoint(_left, offset);
        case ScreenSpaceAnchor::Right:
            return engine::MultiplyPoint(_right, offset);
        case ScreenSpaceAnchor::Top:
            return engine::MultiplyPoint(_top, offset);
    }
    return engine::Vector3Zero;
}

void ScreenSpace::CalculcateAnchors(engine::Camera* camera) {
    _camera = camera ? camera : engine::Camera::main();
    engine::Camera* cam = _camera.get();
    if (!cam) return;
    const engine::Plane street(engine::Vector3(0, 0, -1), engine::Vector3(0, 0, depth));
    const engine::Vector3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    engine::Vector3 hits[4];
    for (int i = 0; i < 4; ++i) {
        const engine::Ray ray = cam->ViewportPointToRay(corners[i]);
        float enter = 0;
        // One missed corner leaves all three matrices as they were, since they are assigned only
        // after the loop.
        if (!street.Raycast(ray, enter)) return;
        hits[i] = ray.GetPoint(enter);
    }
    const engine::Vector3& bl = hits[0];
    const engine::Vector3& tl = hits[1];
    const engine::Vector3& tr = hits[2];
    const engine::Vector3& br = hits[3];
    // The x scale of -1 mirrors the offset so that it points outward. With the corner at x = -8 an
    // offset of 2 gives -10; on the right, with the corner at 8, it gives 10.
    _left = engine::TRS({bl.x, 0, bl.z}, engine::QuaternionIdentity, {-1, 1, 1});
    _right = engine::TRS({br.x, 0, br.z}, engine::QuaternionIdentity, {1, 1, 1});
    _top = engine::TRS((tl + tr) * 0.5f, engine::QuaternionIdentity, {1, 1, 1});
}

void ScreenSpace::Calculate() {
    if (engine::Camera* cam = _camera.get()) planes = engine::GeometryUtility::CalculateFrustumPlanes(*cam);
}

ScreenSpace::Align ScreenSpace::GetAlign(engine::Vector3 point) const {
    if (!_camera.get()) return Align::None;
    const bool a = planes[0].GetSide(point);
    const bool b = planes[1].GetSide(point);
    if (a && b) return Align::Between;
    // Inside the right plane but not the left one means the point is beyond the left edge.
    if (b) return Align::Left;
    if (a) return Align::Right;
    return Align::None;
}

}  // namespace Orvik::RuntimeFlow
