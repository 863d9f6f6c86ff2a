/*
 * Each incoming flow switches the UI's input on before the output fires, so the nodes behind it
 * start with input allowed.
 */
#include "game/flow/brunch_launch.h"

#include "engine/graph/flow.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

void BrunchLaunch::RegisterPorts() {
    _firstLaunch = AddFlowOutput("First Launch");
    _normalLaunch = AddFlowOutput("Normal Launch");
    AddFlowInput("In", [this](engine::Flow& flow) {
        Orvik::UI::UIManager::Instance()->inputAllowed = true;
        _firstLaunch->Fire(flow);
    });
}

}  // namespace Orvik::RuntimeFlow
