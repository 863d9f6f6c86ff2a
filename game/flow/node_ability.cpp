/*
 * Waits one frame and ends, using neither flow nor graph.
 */
#include "game/flow/node_ability.h"

namespace Orvik::RuntimeFlow {

engine::Routine NodeAbility::Launch(engine::Flow&, Location*) {
    co_await engine::NextFrame();
}

}  // namespace Orvik::RuntimeFlow
