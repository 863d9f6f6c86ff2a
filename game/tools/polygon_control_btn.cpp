/*
 * Wires one button's press to the control screen's TurnActive, looking the screen up once at
 * initialisation; without either of them it logs an error and connects nothing.
 */
#include "game/tools/polygon_control_btn.h"

#include "engine/core/log.h"
#include "game/tools/screen_polygon_control.h"
#include "game/ui/ui_manager.h"

namespace Orvik::Polygon {

void PolygonControlBtn::InitializeScreen() {
    screenType = Orvik::UI::ScreenType::SCREEN_POLYGON_CONTROL;
    auto* screen = Orvik::UI::UIManager::Instance()->GetScreen<ScreenPolygonControl>();
    engine::Button* pressed = button.get();
    if (!screen || !pressed) {
        engine::Log::Error(
            "PolygonControlBtn: needs its button and a ScreenPolygonControl among the screens");
        return;
    }
    engine::Ref<ScreenPolygonControl> target(screen);
    // The reference is tested at each press, so a press after the screen is gone does nothing.
    pressed->onClick.AddListener([target] {
        if (target) target->TurnActive();
    });
}

}  // namespace Orvik::Polygon
