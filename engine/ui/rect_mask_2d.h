#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips everything below it to its RectTransform's rectangle, with no graphic of its own. Points
// outside do not hit what it clips.
class RectMask2D : public Behaviour {
public:
    RectMask2D() { receivesFrameCallbacks_ = false; }
};

}  // namespace engine
