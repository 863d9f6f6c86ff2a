#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_combo.h"
#include "game/data/damage_data.h"

namespace Orvik::RuntimeFlow {

// One attack of a level of the combo-damage ability and its percent.
struct AttackIncrease {
    Orvik::Data::DamageData::ItemID attack = Orvik::Data::DamageData::ItemID::PUNCH_0;
    float modifier = 0;  // percent

    void Reflect(engine::Fields& f) {
        f("attack", attack);
        f("modifier", modifier);
    }
};

// A percent for the combo steps its level lists; other attacks get nothing.
class AbilityComboDamage : public AbilityStackable<std::vector<AttackIncrease>>, public IAbilityCombo {
public:
    // The first entry of the level for that attack.
    float DamageMult(Orvik::Data::DamageData::ItemID attack) override {
        for (const AttackIncrease& entry : CurrentLevelData())
            if (entry.attack == attack) return entry.modifier;
        return 0;
    }
    float DamageAdd(Orvik::Data::DamageData::ItemID) override { return 0; }
};

}  // namespace Orvik::RuntimeFlow
