/*
 * Holds an enemy still for a set time by easing its time factor to 0 and raising its two freeze
 * flags, then undoes both when the countdown drops below 0.
 */
#include "game/combat/affector_stun.h"

#include "game/combat/fx_item.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AffectorStun::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    Enemy* enemy = dynamic_cast<Enemy*>(damageable);
    _target = enemy;
    if (!enemy) return;  // a stun lands on enemies only
    _fxItems = PlaceEffects(fxes, *damageable, enemy->transform());
    enemy->DoFactorDeltaTime(0, _transitionDuration);
    enemy->FreezeMove = true;
    enemy->FreezeAttack = true;
}

void AffectorStun::Update() {
    if (!Target() || !IsHeld()) return;
    _duration -= DeltaTime();
    if (_duration >= 0) return;
    // The enemy is released here, before the removal, because OnRemove does no more than return
    // the effects to the pool.
    if (Enemy* enemy = _target.get()) {
        enemy->FreezeMove = false;
        enemy->FreezeAttack = false;
        enemy->HideStunStacks();
        if (AI* ai = enemy->AI()) ai->ResetState();
        enemy->DoFactorDeltaTime(1, _transitionDuration);
    }
    Target()->RemoveAffector(this);
}

void AffectorStun::OnRemove(IDamageable* /*enemy*/) {
    PushEffects(_fxItems);
}

}  // namespace Orvik::RuntimeFlow
