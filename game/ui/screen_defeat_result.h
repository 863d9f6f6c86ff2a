#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The lost level's screen. So far its way back (the continue button returns to the menu) and the
// report of a lost boss fight; the reward, the video offer and the slow-down join with the
// level-end screens' work.
class ScreenDefeatResult : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("_continueButton", _continueButton);
    }

    ScreenType GetScreenType() const override { return ScreenType::SCREEN_DEFEAT_RESULT; }
    void InitializeScreen() override;
    // The animated show; during a boss fight it reports the fight lost with the boss's health.
    void Show(Action onComplete = {}) override;

    engine::Ref<engine::Button> _continueButton;
};

}  // namespace Orvik::UI
