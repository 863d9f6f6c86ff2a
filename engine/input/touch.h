#pragma once

#include "engine/math/vector.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as seen in this frame. Positions are screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    // Movement since the last frame.
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
