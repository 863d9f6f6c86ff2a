#pragma once

#include "game/ui/screen.h"

namespace Orvik::UI {

// The ability selection screen. So far only the first-layout call the UI manager makes once the
// canvas has its size; the pages come with the screen.
class ScreenAbilities : public Screen {
public:
    // Builds the screen's pages.
    void TrueLayout() {}
};

}  // namespace Orvik::UI
