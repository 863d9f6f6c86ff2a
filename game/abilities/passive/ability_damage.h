#pragma once

#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_damage.h"

namespace Orvik::RuntimeFlow {

// A plain percent on every damage roll, by level.
class AbilityDamage : public AbilityStackable<float>, public IAbilityDamage {
public:
    float DamageMult() override { return CurrentLevelData(); }
    float DamageAdd() override { return 0; }
};

}  // namespace Orvik::RuntimeFlow
