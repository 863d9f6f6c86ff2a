/*
 * Both callbacks go through Hero, which keeps the character it finds; a failed lookup is not kept,
 * so the next callback tries again.
 */
#include "game/combat/weapon_anim_appear.h"

#include "engine/animation/animator.h"
#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

Character* WeaponAnimAppear::Hero(engine::Animator* animator) {
    if (!_character && animator) _character = animator->GetComponentInParent<Character>();
    return _character.get();
}

void WeaponAnimAppear::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    if (Character* hero = Hero(animator)) hero->AppearWeapon();
}

void WeaponAnimAppear::OnStateExit(engine::Animator* animator, const engine::AnimatorStateInfo&,
                                   int layerIndex) {
    Character* hero = Hero(animator);
    // The layer's current state decides, not the one passed in, so going from one "Weapon" state
    // to another keeps the weapon out.
    if (!hero || animator->GetCurrentAnimatorStateInfo(layerIndex).IsTag("Weapon")) return;
    hero->DissolveWeapon();
}

}  // namespace Orvik::RuntimeFlow
