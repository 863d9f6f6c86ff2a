#include "game/flow/node_wait_seconds.h"

#include "game/flow/location.h"
#include "game/flow/wave_flow.h"

namespace Orvik::RuntimeFlow {

engine::Routine NodeWaitSeconds::Launch(engine::Flow&, Location* graph) {
    const engine::Ref<Location> level(graph);
    co_await engine::Seconds(waitSeconds);
    co_await WhileGraphPaused(level);
}

}  // namespace Orvik::RuntimeFlow
