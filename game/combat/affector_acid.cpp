#include "game/combat/affector_acid.h"

#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AffectorAcid::Affect(IDamageable* damageable) {
    Affector::Affect(damageable);
    if (dynamic_cast<Enemy*>(damageable)) SitOnBody(*damageable);
    SetEmission(_fx.get(), true);
}

bool AffectorAcid::Stack(Affector* affector) {
    if (auto* acid = dynamic_cast<AffectorAcid*>(affector)) _duration = acid->_duration;
    return true;
}

void AffectorAcid::Init(AbilityDotAcid* ability, float perTick) {
    data = ability;
    damage = perTick;
    _duration = ability ? ability->duration : 0;
}

void AffectorAcid::Update() {
    IDamageable* bearer = Target();
    // Made without the acid ability (a frost wave applies its template as it is): nothing to tick by.
    if (!bearer || !data) return;
    if (auto* enemy = dynamic_cast<Enemy*>(bearer); enemy && enemy->IsDead()) {
        End(_fx.get());
        return;
    }
    if (StepTicks(*this, data->delay, damage, _timer, _duration)) End(_fx.get());
}

}  // namespace Orvik::RuntimeFlow
