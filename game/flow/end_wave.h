#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

class Location;

// Ends a wave built in the level graph once its enemies are down: the drops, the wave-cleared
// banner, a due level-up; before the result sequence, the hero's flight pose instead. Its
// routines run on Runtime.
class EndWave : public engine::FlowNode {
public:
    static constexpr const char* kEndWave = "END_WAVE";

    void RegisterPorts() override;
    void Reflect(engine::Fields&) {}

    // The flow as it left the wave, fired on later.
    std::shared_ptr<engine::Flow> _flow;

private:
    static engine::Routine End(engine::Ref<EndWave> self, engine::Ref<Location> level,
                               std::shared_ptr<engine::Flow> flow);
    static engine::Routine LevelUp(engine::Ref<EndWave> self, engine::Ref<Location> level);
    static engine::Routine Finish(engine::Ref<EndWave> self, engine::Ref<Location> level);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
