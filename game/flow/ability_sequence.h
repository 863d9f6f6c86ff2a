#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {

// The way out of an ability level: the machine drops beside the hero, the hero walks up to it,
// and the reward popup deals its slots. The popup's free first pick books the level; this node
// pays what the slots reveal, reports the machine, returns the camera and the hero and leads on
// through "Out".
//
// Without its machine template, the popup or the level's ability container it books the level
// itself, with a warning: else the level would be played again and again.
class AbilitySequence : public engine::FlowNode {
public:
    void RegisterPorts() override;
    void Reflect(engine::Fields& f) {
        f("arcadeTemplate", arcadeTemplate);
        f("arcadeOffset", arcadeOffset);
        f("arcadeAngle", arcadeAngle);
        f("speedWalk", speedWalk);
        f("speedAnimationWalk", speedAnimationWalk);
        f("durationFlyCamera", durationFlyCamera);
        f("delayArcadeLanding", delayArcadeLanding);
        f("delayAbilityScreen", delayAbilityScreen);
        f("delayAfterSelectAbility", delayAfterSelectAbility);
        f("delayReturn", delayReturn);
    }

    engine::Ref<engine::GameObject> arcadeTemplate;
    engine::Vector3 arcadeOffset{0, 0, 0};  // from the hero's position
    float arcadeAngle = 45.0f;              // degrees about the world up axis
    float speedWalk = 1.0f;                 // units per second of game time
    float speedAnimationWalk = 1.0f;        // the animator's "SpeedWalkToArcade"
    float durationFlyCamera = 1.0f;         // seconds of game time
    float delayArcadeLanding = 2.0f;        // seconds of game time
    float delayAbilityScreen = 2.0f;        // seconds of game time from the start of the walk
    float delayAfterSelectAbility = 1.0f;   // seconds of game time
    float delayReturn = 2.0f;               // seconds of game time

private:
    struct Rewards;
    static engine::Routine Machine(engine::Ref<AbilitySequence> self, engine::Flow flow);
    void BookAtOnce(engine::Flow& flow);

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
