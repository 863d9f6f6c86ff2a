#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/screen.h"
#include "game/ui/xp_bar.h"

namespace Orvik::UI {

// The HUD's top band: the pause button and the experience bar. A player still in the first
// session never gets the button, for the whole load of the scene.
class ScreenTopHUD : public Screen {
public:
    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("pauseButton", pauseButton);
        f("xpBar", xpBar);
    }

    void InitializeScreen() override;
    // Opens the pause popup, unless the hero is dead, the UI manager blocks input or one of the
    // hero's abilities is busy (a running superpower, whose own clocks would go on behind the
    // frozen game).
    void OnPause();

    engine::Ref<engine::Button> pauseButton;
    engine::Ref<XPBar> xpBar;
};

}  // namespace Orvik::UI
