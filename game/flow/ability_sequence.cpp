#include "game/flow/ability_sequence.h"

#include "game/core/runtime.h"
#include "game/flow/result_sequence.h"
#include "game/save/inventory.h"

namespace Orvik::RuntimeFlow {

void AbilitySequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        Inventory& inventory = *Inventory::Instance();
        ResultSequence::LogLevelResult(Orvik::Analytics::GAProgressionStatus::Complete, "win");
        inventory.ClearLevelTime();
        inventory.SetCompletion(inventory.completion.Value().level + 1, 0, ResultSequence::SuperPunchFill());
        _out->Fire(flow);
    });
    _out = AddFlowOutput("Out");
}

}  // namespace Orvik::RuntimeFlow
