#pragma once

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"

namespace Orvik::UI {

class UIUtil {
public:
    // The world point `dist` in front of worldCamera on its ray through the widget's screen
    // point (projected with the camera of the widget's canvas). The widget's own position when
    // there is no camera to cast from.
    static engine::Vector3 GetUIWdigetWorldPos(engine::GameObject* widget, engine::Camera* worldCamera,
                                               float dist);
};

}  // namespace Orvik::UI
