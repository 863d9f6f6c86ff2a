#pragma once

#include <array>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/geometry.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "game/data/screen_space_anchor.h"

namespace Orvik::RuntimeFlow {

// The level's mapping from an offset at a screen edge to a point on the street plane z = depth,
// and the side test of a world point against the view. Spawns, landings and effects at the edges
// go through it.
class ScreenSpace {
public:
    enum class Align : int { None = 0, Left = 1, Right = 2, Between = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Align, None, Left, Right, Between)

    void Reflect(engine::Fields& f) { f("depth", depth); }

    // (point.x, point.y, depth), whatever the camera.
    engine::Vector3 FromSpace(engine::Vector2 point) const;
    // Recalculates the anchors for the camera (null: the main camera), then maps (x, y, 0)
    // through the anchor's matrix. An anchor outside the enum gives the zero vector. The left
    // and right anchors sit at height 0: callers that need the ground add its height.
    engine::Vector3 FromSpace(engine::Vector2 point, ScreenSpaceAnchor anchor,
                              engine::Camera* camera = nullptr);
    // Stores the camera (null: the main camera) and, when all four viewport corner rays meet the
    // street plane, rebuilds the three anchors from the hit points; otherwise the anchors in force
    // stay. Left: an offset x lies further left, outside the screen.
    void CalculcateAnchors(engine::Camera* camera);
    // The stored camera's six view planes (left, right, bottom, top, near, far; normals inward);
    // nothing without a stored camera.
    void Calculate();
    // Where the point lies against the side planes of the last Calculate: inside both is Between,
    // beyond only the left one Left, beyond only the right one Right, beyond both (or no camera
    // stored, or no Calculate yet) None.
    Align GetAlign(engine::Vector3 point) const;

    float depth = 1;
    engine::Ref<engine::Camera> _camera;
    // Until a camera's corners were found these map an offset to itself at height y.
    engine::Matrix4x4 _left{1.0f};
    engine::Matrix4x4 _right{1.0f};
    engine::Matrix4x4 _top{1.0f};
    // Zero normals until the first Calculate: no point lies on their inner side.
    std::array<engine::Plane, 6> planes{
        engine::Plane(engine::Vector3Zero, 0.0f), engine::Plane(engine::Vector3Zero, 0.0f),
        engine::Plane(engine::Vector3Zero, 0.0f), engine::Plane(engine::Vector3Zero, 0.0f),
        engine::Plane(engine::Vector3Zero, 0.0f), engine::Plane(engine::Vector3Zero, 0.0f)};
};

}  // namespace Orvik::RuntimeFlow
