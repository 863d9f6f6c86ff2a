#pragma once

#include "game/abilities/ability_stackable.h"
#include "game/abilities/chance_modifier.h"
#include "game/abilities/i_ability_damage.h"

namespace Orvik::RuntimeFlow {

// The critical-chance ability: its level's chance is added to every punch's critical roll and
// its level's percent to every roll.
class AbilityCritical : public AbilityStackable<ChanceModifier>, public IAbilityDamage {
public:
    // Percent.
    float AddedChance() const { return CurrentLevelData().chance; }
    float DamageMult() override { return CurrentLevelData().multiplier; }
    float DamageAdd() override { return 0; }
};

}  // namespace Orvik::RuntimeFlow
