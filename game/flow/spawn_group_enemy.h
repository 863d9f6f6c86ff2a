#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "game/flow/spawn_container.h"

namespace Orvik::RuntimeFlow {

class Location;

// A pause of its wave's delaySpawn inside a wave built in the level graph. It makes no enemy:
// its fields are kept for the graphs that list them. Its routine runs on Runtime.
class SpawnGroupEnemy : public engine::FlowNode {
public:
    void RegisterPorts() override;
    void Reflect(engine::Fields& f) {
        f("dropHeart", dropHeart);
        f("enemies", enemies);
    }

    bool dropHeart = false;
    std::vector<SpawnContainer> enemies;

private:
    static engine::Routine Spawn(engine::Ref<SpawnGroupEnemy> self, engine::Ref<Location> level, float delay,
                                 std::shared_ptr<engine::Flow> flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
