#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/event_node.h"
#include "game/data/enemies_data.h"
#include "game/flow/screen_space.h"

namespace Orvik::Data {
class LevelScript;
class LocationData;
}  // namespace Orvik::Data

namespace Orvik::RuntimeFlow {

class Location;

// Builds the level when its graph starts (enemy templates of the kinds the level spawns, spawn
// point, screen space, booster box, street) and, half a second of real time later (so also while the game's
// time scale is 0), fires "Launch".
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
    // The enemy kinds a level can spawn, each once: its waves' and its hard lobby's.
    static std::vector<Orvik::Data::EnemiesData::ItemID> KindsSpawned(const Orvik::Data::LevelScript& level,
                                                                      const Location& location);
    // The location a level plays in when the game state has not picked one: a bonus level's
    // container's, every other level's by its list position.
    static const Orvik::Data::LocationData& LocationOf(const Orvik::Data::LevelScript& level);

    engine::FlowOutput* launch_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
