#include "game/flow/ability_sequence.h"

#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/flow/result_sequence.h"
#include "game/save/inventory.h"

namespace Orvik::RuntimeFlow {

void AbilitySequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        // The booking and the result it leads to in this frame are one write.
        engine::PrefsTransaction transaction;
        Inventory& inventory = *Inventory::Instance();
        ResultSequence::LogLevelResult(Orvik::Analytics::GAProgressionStatus::Complete, "win");
        inventory.ClearLevelTime();
        inventory.SetCompletion(inventory.completion.Value().level + 1, 0, ResultSequence::SuperPunchFill());
        _out->Fire(flow);
    });
    _out = AddFlowOutput("Out");
}

}  // namespace Orvik::RuntimeFlow
