/*
 * Burns its bearer through the shared tick stepping and hands itself back through End on death, on
 * running out, or when an arcade start or level end is flagged.
 */
#include "game/combat/affector_fire.h"

#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

void AffectorFire::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    if (damageable) SitOnBody(*damageable);
    SetEmission(_fx.get(), true);
}

bool AffectorFire::Stack(Affector* affector) {
    if (auto* fire = dynamic_cast<AffectorFire*>(affector)) _duration = fire->_duration;
    return true;
}

void AffectorFire::Update() {
    IDamageable* bearer = Target();
    if (!bearer) return;
    if (bearer->IsDead()) {
        End(_fx.get());
        return;
    }
    // Stepped before the flags are read, so a tick that is due still lands on the closing frame.
    const bool ranOut = StepTicks(*this, _delay, _damage, _timer, _duration);
    Runtime* runtime = Runtime::Instance();
    if (ranOut || (runtime && (runtime->isArcadeStart || runtime->isEndLevel))) End(_fx.get());
}

}  // namespace Orvik::RuntimeFlow
