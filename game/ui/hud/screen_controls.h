#pragma once

#include "engine/tween/tween.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The hero's tap screen. So far only the tween that returns the time scale to 1 after a tutorial
// slow-down, which a full reset stops; the panels, taps and the super-punch button join it with
// the hero controls.
class ScreenControls : public Screen {
public:
    engine::Tween timeTween;
};

}  // namespace Orvik::UI
