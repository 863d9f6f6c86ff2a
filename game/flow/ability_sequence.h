#pragma once

#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The way out of an ability level. Until the ability machine is in, it makes the reward popup's
// free first pick at once (the level completed, reported and its time cleared) and leads on
// through "Out"; without it the level would be played again and again.
class AbilitySequence : public engine::FlowNode {
public:
    void RegisterPorts() override;

private:
    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
