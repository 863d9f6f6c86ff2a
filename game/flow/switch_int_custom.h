#pragma once

#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/graph/flow_node.h"
#include "engine/graph/port.h"

namespace Orvik::RuntimeFlow {

// Routes a flow by the int read from "Value" (identifier "Index"): one output per entry of
// intCases, named by the entry's value and identified by its position, and "Default" when no
// entry matches. Equal entries each fire. The flow goes on unchanged and at once.
class SwitchIntCustom : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) { f("intCases", intCases); }

    void RegisterPorts() override;

    // The case outputs follow the list as it was when the ports were registered.
    std::vector<int> intCases;

private:
    void In(engine::Flow& flow);

    engine::ValueInput<int>* value_ = nullptr;
    // Each case's value as registered, with its output.
    std::vector<std::pair<int, engine::FlowOutput*>> cases_;
    engine::FlowOutput* default_ = nullptr;
};

}  // namespace Orvik::RuntimeFlow
