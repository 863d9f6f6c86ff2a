#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::Polygon {

// The small "≡" of the test range: shows or hides the control screen's rows. Shown with the
// control screen (it answers the same screen type).
class PolygonControlBtn : public Orvik::UI::Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("button", button);
    }
    Orvik::UI::ScreenType GetScreenType() const override {
        return Orvik::UI::ScreenType::SCREEN_POLYGON_CONTROL;
    }
    void InitializeScreen() override;

    engine::Ref<engine::Button> button;
};

}  // namespace Orvik::Polygon
