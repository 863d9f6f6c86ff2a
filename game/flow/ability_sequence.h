#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The way out of an ability level. Until the machine itself lands in the street, it can open the
// reward popup at once with the level's rewards: the popup's free first pick books the level, its
// events grant what the slots reveal, and its continue leads on through "Out". Otherwise, or
// without the popup in the scene, it books the level itself, or the level would be played again
// and again.
class AbilitySequence : public engine::FlowNode {
public:
    void RegisterPorts() override;
    void Reflect(engine::Fields& f) { f("openMachine", openMachine); }

    // Off in the shipped graph: in the street the popup's slots are not laid out yet and draw under
    // the game-over widget, so a player could not open one and the level would never be booked.
    bool openMachine = false;

private:
    static engine::Routine Machine(engine::Ref<AbilitySequence> self, std::shared_ptr<engine::Flow> flow);
    void BookAtOnce(engine::Flow& flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
