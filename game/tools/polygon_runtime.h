#pragma once

#include "game/core/runtime.h"

namespace Orvik::Polygon {

// The test range's game state: no level script and no location from the save. Its graph starts
// with the owner (graphOnEnable), and the level launch takes the location from the control screen.
class Runtime : public ::Runtime {
public:
    void Reflect(engine::Fields& f) { ::Runtime::Reflect(f); }

    // Only the time scales and the tint back to normal.
    void StartSession() override;

private:
    bool started_ = false;
};

}  // namespace Orvik::Polygon
