#pragma once

#include "engine/animation/state_machine_behaviour.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"

namespace Orvik::RuntimeFlow {

class Character;

// On a weapon state of the hero's animator: the weapon shows when the state is entered and fades
// when the layer leaves it for a state not tagged "Weapon".
class WeaponAnimAppear : public engine::StateMachineBehaviour {
public:
    void Reflect(engine::Fields&) {}

    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                     int layerIndex) override;

    // Found among the animator's parents on first use, then kept.
    engine::Ref<Character> _character;

private:
    Character* Hero(engine::Animator* animator);
};

}  // namespace Orvik::RuntimeFlow
