#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// The hero's death: the level graph pauses, and after `pause` real seconds the player is offered
// one revive per level for a rewarded video (never in the first session). A revive brings the hero
// back through a countdown with a short shield; otherwise the run is lost, the defeat screens come
// up and "Out" leads on with the flow that came in.
class DeathSequence : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) { f("pause", pause); }

    void RegisterPorts() override;

    // One more lost level in the saved analytics record.
    static void LogLevelLost();

    float pause = 1;  // real seconds between the death and the decision

private:
    static engine::Routine Death(engine::Ref<DeathSequence> self, std::shared_ptr<engine::Flow> flow);
    static void OnRevive(engine::Ref<DeathSequence> self, std::shared_ptr<engine::Flow> flow,
                         bool needRevive);
    static void OnCountdown();
    // Starts the paused graph again (not afresh: the level goes on).
    void Resume();
    void Lose(const std::shared_ptr<engine::Flow>& flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
