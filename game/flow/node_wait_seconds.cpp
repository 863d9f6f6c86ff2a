#include "game/flow/node_wait_seconds.h"

#include "engine/core/format.h"
#include "game/flow/location.h"
#include "game/flow/wave_flow.h"

namespace Orvik::RuntimeFlow {

engine::Routine NodeWaitSeconds::Launch(engine::Flow&, Location* graph) {
    const engine::Ref<Location> level(graph);
    co_await engine::Seconds(waitSeconds);
    co_await WhileGraphPaused(level);
}

std::string NodeWaitSeconds::Fault(const Orvik::Data::TableEnemies*) const {
    // Far past what a level plays, short of one that never goes on. NaN fails too; below 0 waits
    // nothing.
    constexpr float kMaxWaitSeconds = 3600;
    if (waitSeconds <= kMaxWaitSeconds) return {};
    return engine::Format("waitSeconds {0} is not a wait of at most {1} s", waitSeconds, kMaxWaitSeconds);
}

}  // namespace Orvik::RuntimeFlow
