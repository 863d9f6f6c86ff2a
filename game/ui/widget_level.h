#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The level label: the saved completion's next level in the translated "common_level" text,
// filled each time the screen shows.
class WidgetLevel : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("label", label);
    }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_LEVEL; }
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Fill();

    engine::Ref<engine::Text> label;
};

}  // namespace Orvik::UI
