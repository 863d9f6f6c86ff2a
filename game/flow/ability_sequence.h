#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The way out of an ability level. Until the machine itself lands in the street, it opens the
// reward popup at once with the level's rewards: the popup's free first pick books the level, its
// events grant what the slots reveal, and its continue leads on through "Out". Without the popup
// in the scene it books the level itself, or the level would be played again and again.
class AbilitySequence : public engine::FlowNode {
public:
    void RegisterPorts() override;

private:
    static engine::Routine Machine(engine::Ref<AbilitySequence> self, std::shared_ptr<engine::Flow> flow);
    void BookAtOnce(engine::Flow& flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
