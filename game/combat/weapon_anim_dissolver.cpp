/*
 * Entering the state dissolves the weapon through the hero; a null animator or a missing hero
 * makes it do nothing.
 */
#include "game/combat/weapon_anim_dissolver.h"

#include "engine/animation/animator.h"
#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

void WeaponAnimDissolver::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    if (Character* hero = animator ? animator->GetComponentInParent<Character>() : nullptr)
        hero->DissolveWeapon();
}

}  // namespace Orvik::RuntimeFlow
