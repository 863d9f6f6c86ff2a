/*
 * Shows whether a page is the current one by tinting its dot's image, if one is set.
 */
#include "game/meta/selection/screen_abilities_dot.h"

namespace Orvik::UI {

void ScreenAbilitiesDot::Select() {
    if (engine::Image* dot = image.get()) dot->SetColor(selectedColor);
}

void ScreenAbilitiesDot::Deselect() {
    if (engine::Image* dot = image.get()) dot->SetColor(deselectedColor);
}

}  // namespace Orvik::UI
