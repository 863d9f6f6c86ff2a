#include "game/flow/node_wait_kill_all.h"

#include "game/flow/location.h"
#include "game/flow/wave_flow.h"

namespace Orvik::RuntimeFlow {

// Looks once a second of game time, so the last death may be noticed up to a second late.
engine::Routine NodeWaitKillAll::Launch(engine::Flow&, Location* graph) {
    const engine::Ref<Location> level(graph);
    while (level && AnyEnemyAlive(*level)) co_await engine::Seconds(1);
    co_await WhileGraphPaused(level);
}

}  // namespace Orvik::RuntimeFlow
