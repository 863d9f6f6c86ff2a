#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace Orvik::UI {
class ScreenControls;
}

// One tap panel of the controls: its direction, its press bounce and its arrow key.
class ButtonDirectionControl : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("direction", direction);
        f("punchTarget", punchTarget);
        f("buttonNormal", buttonNormal);
        f("buttonDarkened", buttonDarkened);
    }

    // Finds the screen above and takes the location's tints.
    void OnEnable() override;
    // Left arrow for a panel pointing left, right arrow otherwise.
    void Update() override;

    // The press bounce, only while the hero takes input.
    void PunchScale();

    engine::Ref<Orvik::UI::ScreenControls> owner;
    engine::Vector2Int direction{0, 0};
    engine::Ref<engine::Transform> punchTarget;
    engine::Ref<engine::Image> buttonNormal;
    engine::Ref<engine::Image> buttonDarkened;
    engine::Tween _tweener;
};
