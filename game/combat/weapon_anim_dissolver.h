#pragma once

#include "engine/animation/state_machine_behaviour.h"
#include "engine/assets/fields.h"

namespace Orvik::RuntimeFlow {

// On an animator state that hides the hero's weapon as it starts.
class WeaponAnimDissolver : public engine::StateMachineBehaviour {
public:
    void Reflect(engine::Fields&) {}

    // The hero is looked up among the animator's parents every time.
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

}  // namespace Orvik::RuntimeFlow
