#pragma once

#include "engine/core/component.h"

namespace Orvik::UI {

// The HUD combo counter. So far only what the wave commands ask of it: show it, hide it, and
// start its count again; the count, its texts and its animations join with the HUD's combo work.
class ComboCounter : public engine::Behaviour {
public:
    void Show() { isShown = true; }
    void Hide() { isShown = false; }
    void Reset() { resets += 1; }

    bool isShown = false;
    int resets = 0;
};

}  // namespace Orvik::UI
