#pragma once

#include "game/abilities/ability.h"
#include "game/abilities/i_ability_damage.h"

namespace Orvik::RuntimeFlow {

// The critical-chance ability: a chance added to every punch's critical roll and a percent
// added to every roll. It holds the values of its current level; the level table comes with the
// levelled ability base.
class AbilityCritical : public Ability, public IAbilityDamage {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("chance", chance);
        f("multiplier", multiplier);
    }

    // Percent.
    float AddedChance() const { return chance; }
    float DamageMult() override { return multiplier; }
    float DamageAdd() override { return 0; }

    float chance = 0;      // percent, 0 to 100
    float multiplier = 0;  // percent
};

}  // namespace Orvik::RuntimeFlow
