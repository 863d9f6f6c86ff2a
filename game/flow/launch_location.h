#pragma once

#include "engine/core/routine.h"
#include "engine/graph/event_node.h"

namespace Orvik::RuntimeFlow {

// Starts the level when its graph starts: takes the level's kind from the game state and, half a
// second of real time later (so also while the game's time scale is 0), fires "Launch". Building
// the level's objects (enemy templates, spawn point, screen space, booster box, street) joins here
// with the level flow.
class LaunchLocation : public engine::EventNode {
public:
    static constexpr float kLaunchDelay = 0.5f;  // seconds, unscaled

    void RegisterPorts() override;
    void OnGraphStarted() override;

private:
    engine::Routine DoLaunch();

    engine::FlowOutput* launch_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
