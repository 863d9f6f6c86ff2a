#pragma once

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// After a talent upgrade in the lobby: with the UI's input shut, one blow of their full health
// throws away every enemy near the hero, then the flow goes back to the lobby that fits the level,
// "HardLevelOut" on a hard level and "CutsceneOut" otherwise.
class TalentCutscene : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("delayBeforePillar", delayBeforePillar);
        f("explosionRadius", explosionRadius);
        f("forceMultiplier", forceMultiplier);
        f("pillarDuration", pillarDuration);
    }

    void RegisterPorts() override;

    float delayBeforePillar = 0.5f;  // game seconds before the pillar
    float explosionRadius = 5;       // enemies within this x distance of the hero are struck
    float forceMultiplier = 5;       // the push on each struck body
    float pillarDuration = 0.2f;     // game seconds from the pillar to the blow

private:
    engine::Routine Talent(engine::Flow flow);

    engine::FlowOutput* _out = nullptr;
    engine::FlowOutput* _hardLevelOut = nullptr;
};

}  // namespace Orvik::RuntimeFlow
