/*
 * Sends a flow to the outputs whose registered number equals the value read when the flow arrives,
 * falling back to a default output.
 */
#include "game/flow/switch_int_custom.h"

#include <string>

namespace Orvik::RuntimeFlow {

void SwitchIntCustom::RegisterPorts() {
    value_ = AddValueInput<int>("Value", "Index");
    cases_.clear();
    // With intCases {5, 9} the outputs are named "5" and "9" and identified as "0" and "1".
    for (size_t i = 0; i < intCases.size(); ++i)
        cases_.emplace_back(intCases[i], AddFlowOutput(std::to_string(intCases[i]), std::to_string(i)));
    default_ = AddFlowOutput("Default");
    AddFlowInput("In", [this](engine::Flow& flow) { In(flow); });
}

void SwitchIntCustom::In(engine::Flow& flow) {
    const int value = value_->value();
    bool matched = false;
    for (const auto& [caseValue, output] : cases_) {
        if (caseValue != value) continue;
        matched = true;
        output->Fire(flow);
    }
    if (!matched) default_->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
