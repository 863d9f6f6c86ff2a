/*
 * Holds a page dot's two colours and image, which Select and Deselect combine.
 */
#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"

namespace Orvik::UI {

// The indicator of one page under a selection grid.
class ScreenAbilitiesDot : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("selectedColor", selectedColor);
        f("deselectedColor", deselectedColor);
        f("image", image);
    }

    void Select();
    void Deselect();

    // Both defaults are fully opaque; the values given through Reflect can replace them.
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color deselectedColor{0, 0, 1, 1};
    engine::Ref<engine::Image> image;
};

}  // namespace Orvik::UI
