#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"

namespace Orvik::RuntimeFlow {

// After a hard level's lobby: the hero walks to the booster box, opens it, the camera flies to
// it and the booster picker opens; once the picker is left the camera and the hero return to the
// street, the box dissolves and "Out" leads on to the waves.
class BoosterSequence : public engine::FlowNode {
public:
    void RegisterPorts() override;
    void Reflect(engine::Fields& f) {
        f("openboxPercent", openboxPercent);
        f("speedWalk", speedWalk);
        f("speedAnimationWalk", speedAnimationWalk);
        f("durationFlyCamera", durationFlyCamera);
        f("delayAbilityScreen", delayAbilityScreen);
        f("delayReturn", delayReturn);
        f("standUpTime", standUpTime);
    }

    // The box opens once at most (1 − openboxPercent) of the walk is left; 1 opens it on arrival.
    float openboxPercent = 1.0f;
    float speedWalk = 1.0f;           // units per second of game time
    float speedAnimationWalk = 1.0f;  // the animator's "SpeedWalkToArcade"
    float durationFlyCamera = 1.0f;   // seconds of game time
    float delayAbilityScreen = 2.0f;  // seconds of game time from the start of the walk to the picker
    float delayReturn = 2.0f;         // seconds of the camera's return, units per second of the walk back
    float standUpTime = 0.5f;         // normalised cross-fade back to "Idle"

private:
    static engine::Routine Booster(engine::Ref<BoosterSequence> self, engine::Flow flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
