#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

class Location;

// Begins a wave built in the level graph: numbers it from the flow's "COUNT_WAVE", sets its gold
// and the HUD, and leads on once the graph is not paused. Its routine runs on Runtime.
class BeginWave : public engine::FlowNode {
public:
    static constexpr const char* kBeginWave = "BEGIN_WAVE";
    static constexpr const char* kCountWave = "COUNT_WAVE";

    void RegisterPorts() override;
    void Reflect(engine::Fields& f) {
        f("delaySpawn", delaySpawn);
        f("coins", coins);
    }

    float delaySpawn = 1.0f;  // seconds of game time every spawn node of this wave waits
    int coins = 0;            // the wave's gold

private:
    static engine::Routine Begin(engine::Ref<BeginWave> self, engine::Ref<Location> level,
                                 std::shared_ptr<engine::Flow> flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
