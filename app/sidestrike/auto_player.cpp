#include "app/sidestrike/auto_player.h"

namespace sidestrike {

std::optional<Tap> AutoPlayer::Next(double time, float screenWidth, float screenHeight) {
    if (time + 1e-9 < next_) return std::nullopt;
    Tap tap{next_, screenWidth * (right_ ? 0.75f : 0.25f), screenHeight * 0.5f, {}};
    right_ = !right_;
    next_ += kInterval;
    // A long frame (a stall in the window) does not make a burst of catching-up taps.
    if (next_ <= time) next_ = time + kInterval;
    return tap;
}

}  // namespace sidestrike
