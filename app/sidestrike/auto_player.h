#pragma once

#include <optional>

#include "app/sidestrike/tap_script.h"

namespace sidestrike {

// The simple automatic player: a tap every `interval` seconds, alternately in the middle of the
// left and of the right half of the screen, the first one `interval` seconds in.
class AutoPlayer {
public:
    static constexpr double kInterval = 0.5;

    // The tap due by `time` (at most one per call), for a screen of that size.
    std::optional<Tap> Next(double time, float screenWidth, float screenHeight);

private:
    double next_ = kInterval;
    bool right_ = false;
};

}  // namespace sidestrike
