/*
 * Carries a widget's position from its canvas to the game world in two steps: the canvas's event
 * camera projects it to a screen point, then the world camera casts a ray through that point.
 */
#include "game/ui/ui_util.h"

#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"

namespace Orvik::UI {

engine::Vector3 UIUtil::GetUIWdigetWorldPos(engine::GameObject* widget, engine::Camera* worldCamera,
                                            float dist) {
    if (!widget) return engine::Vector3Zero;
    const engine::Vector3 at = widget->transform()->position();
    if (!worldCamera) worldCamera = engine::Camera::main();
    if (!worldCamera) return at;
    const engine::Component* uiCamera = nullptr;
    // The search starts at the parent, so a canvas on the widget itself does not start it; with no
    // parent or no canvas, uiCamera stays null.
    if (engine::Transform* parent = widget->transform()->parent())
        if (auto* canvas = parent->gameObject()->GetComponentInParent<engine::Canvas>(true))
            uiCamera = canvas->rootCanvas()->eventCamera();
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(uiCamera, at);
    const engine::Ray ray = worldCamera->ScreenPointToRay({screen.x, screen.y, 0});
    return ray.GetPoint(dist);
}

}  // namespace Orvik::UI
