/*
 * Holds a wave's flow for that wave's delay, and then for as long as the level graph is paused, in
 * a routine that outlives the input call and so works from references that can empty and from its
 * own copy of the flow.
 */
#include "game/flow/spawn_group_enemy.h"

#include <memory>

#include "game/core/runtime.h"
#include "game/flow/begin_wave.h"
#include "game/flow/layers_override.h"
#include "game/flow/location.h"
#include "game/flow/modificator.h"
#include "game/flow/wave_flow.h"

namespace Orvik::RuntimeFlow {

void SpawnGroupEnemy::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        const auto wave = flow.ReadParameter<engine::Ref<BeginWave>>(BeginWave::kBeginWave);
        // Read as the wave's spawn reads them; nothing here uses them yet.
        (void)flow.ReadParameter<engine::Ref<Modificator>>(Modificator::kModificator);
        (void)flow.ReadParameter<engine::Ref<LayersOverride>>(LayersOverride::kLayersOverride);
        // A flow that carries no wave stops here: no routine starts and "Out" does not fire.
        if (!wave) {
            Fail("a spawn node needs the BEGIN_WAVE of its wave");
            return;
        }
        Location& level = GraphAs<Location>();
        ::Runtime::Instance()->StartRoutine(
            Spawn(this, &level, wave->delaySpawn, std::make_shared<engine::Flow>(flow.Copy())));
    });
    _out = AddFlowOutput("Out");
}

engine::Routine SpawnGroupEnemy::Spawn(engine::Ref<SpawnGroupEnemy> self, engine::Ref<Location> level,
                                       float delay, std::shared_ptr<engine::Flow> flow) {
    co_await engine::Seconds(delay);
    co_await WhileGraphPaused(level);
    // Either object can go during the two waits, so both are tested again before the node is used.
    if (!self || !level) co_return;
    self->_out->Fire(*flow);
}

}  // namespace Orvik::RuntimeFlow
