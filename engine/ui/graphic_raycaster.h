#pragma once

#include "engine/core/component.h"

namespace engine {

// Lets the canvas on its object take pointer events: its graphics are hit-tested only while this
// is enabled. Can be added and removed at run time.
class GraphicRaycaster : public Behaviour {
public:
    GraphicRaycaster() { receivesFrameCallbacks_ = false; }
    // Makes sure the application has an event system to dispatch what this finds.
    void Awake() override;
};

}  // namespace engine
