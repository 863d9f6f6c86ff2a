#pragma once

#include "engine/core/event.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The HUD's row of wave slots. So far the count of slots and of passed waves; the slots' look and
// the boss wave's slot join with the wave runner's HUD.
class WidgetWave : public Screen {
public:
    void SetWaves(int count) {
        waves = count;
        passed = 0;
    }
    // Fills the next slot; raised for every passed wave.
    void WavePassed() {
        ++passed;
        OnWavePassed.Invoke();
    }
    int Waves() const { return waves; }
    int Passed() const { return passed; }

    static inline engine::Event<> OnWavePassed;

private:
    int waves = 0;
    int passed = 0;
};

}  // namespace Orvik::UI
