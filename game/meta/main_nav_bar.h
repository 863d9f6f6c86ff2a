#pragma once

#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's navigation bar. So far only what the UI manager's button lock calls; the bar's
// buttons come with the menu.
class MainNavBar : public Screen {
public:
    // The bar's buttons stop (or start again) taking presses.
    void DisableButtons() {}
    void EnableButtons() {}
};

}  // namespace Orvik::UI
