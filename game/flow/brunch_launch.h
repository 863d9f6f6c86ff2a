#pragma once

#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The launch branch of hand-wired levels: opens the UI's input and always leads on through
// "First Launch". Nothing decides for "Normal Launch", so a graph wired to it gets nothing.
class BrunchLaunch : public engine::FlowNode {
public:
    void RegisterPorts() override;

private:
    engine::FlowOutput* _firstLaunch = nullptr;
    engine::FlowOutput* _normalLaunch = nullptr;
};

}  // namespace Orvik::RuntimeFlow
