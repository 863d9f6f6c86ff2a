#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/event_node.h"
#include "game/flow/screen_space.h"

namespace Orvik::Data {
class LevelScript;
class LocationData;
}  // namespace Orvik::Data

namespace Orvik::RuntimeFlow {

// Builds the level when its graph starts (enemy templates, spawn point, screen space, booster
// box, street) and, half a second of real time later (so also while the game's time scale is 0),
// fires "Launch".
class LaunchLocation : public engine::EventNode {
public:
    static constexpr float kLaunchDelay = 0.5f;  // seconds, unscaled

    void Reflect(engine::Fields& f) { f("screenSpace", screenSpace); }

    void RegisterPorts() override;
    void OnGraphStarted() override;

    // Only its depth is used: the depth of the level's screen space.
    ScreenSpace screenSpace;

private:
    engine::Routine DoLaunch();
    // The location a level plays in when the game state has not picked one: a bonus level's
    // container's, every other level's by its list position.
    static const Orvik::Data::LocationData& LocationOf(const Orvik::Data::LevelScript& level);

    engine::FlowOutput* launch_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
