#pragma once

#include "game/abilities/ability.h"
#include "game/abilities/i_ability_defence.h"
#include "game/data/parametr.h"

namespace Orvik::RuntimeFlow {

// Held while the hero throws a prop: every hit taken does nothing, whatever other defences did.
class AbilityShieldStealthy : public Ability, public IAbilityDefence {
public:
    void Reflect(engine::Fields& f) { Ability::Reflect(f); }
    void ModifyDamage(Parametr& damage, IAttacker*) override { damage.Change(0); }
};

}  // namespace Orvik::RuntimeFlow
