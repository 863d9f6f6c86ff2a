/*
 * Slows an enemy for a set time: Affect changes its two speeds, Update counts down, and the end
 * restores both and asks the bearer to drop the effect.
 */
#include "game/combat/affector_speed.h"

#include "engine/math/scalar.h"
#include "game/combat/fx_item.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

// The attack modifier is a percentage that corrects for the overall slow: overallSpeed 0.5 with
// attackSpeed 0.25 gives (1 - 0.5) * -100 = -50, while equal speeds give 0.
void AffectorSpeed::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    Enemy* enemy = dynamic_cast<Enemy*>(damageable);
    target = enemy;
    time = duration;
    if (!enemy) return;  // a slow lands on enemies only
    fxItems = PlaceEffects(fxes, *damageable, enemy->transform());
    for (auto& item : fxItems)
        if (item) item->fadeTime = transitionDuration;
    // A slow to a standstill leaves attacks stopped with everything else: no share to correct.
    if (overallSpeed > 0)
        attackSpeedModifier = enemy->SpeedAttack().AddModifier(
            (1 - attackSpeed / overallSpeed) * -100, ModifierType::MULTIPLICATIVE, ModifierSource::ABILITY);
    enemy->DoFactorDeltaTime(overallSpeed, transitionDuration);
}

bool AffectorSpeed::Stack(Affector* /*affector*/) {
    time = duration;
    return true;
}

void AffectorSpeed::Update() {
    if (!Target() || !IsHeld()) return;
    // Stops at exactly 0 instead of overshooting, so the end runs on the frame that reaches it.
    time = engine::MoveTowards(time, 0, DeltaTime());
    if (time > 0) return;
    if (Enemy* enemy = target.get()) {
        enemy->DoFactorDeltaTime(1, transitionDuration);
        if (attackSpeedModifier) enemy->SpeedAttack().RemoveModifier(attackSpeedModifier);
    }
    Target()->RemoveAffector(this);
}

void AffectorSpeed::OnRemove(IDamageable* /*enemy*/) {
    PushEffects(fxItems);
    if (Enemy* enemy = target.get()) enemy->DoFactorDeltaTime(1, transitionDuration);
}

}  // namespace Orvik::RuntimeFlow
