#include "game/flow/brunch_launch.h"

#include "engine/graph/flow.h"

namespace Orvik::RuntimeFlow {

void BrunchLaunch::RegisterPorts() {
    _firstLaunch = AddFlowOutput("First Launch");
    _normalLaunch = AddFlowOutput("Normal Launch");
    AddFlowInput("In", [this](engine::Flow& flow) {
        // UI input gate: joins with the UI manager.
        _firstLaunch->Fire(flow);
    });
}

}  // namespace Orvik::RuntimeFlow
