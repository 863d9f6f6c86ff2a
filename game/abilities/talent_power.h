#pragma once

#include "game/abilities/i_ability_damage.h"
#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// More damage: `modifier` is a flat bonus on every damage roll.
class TalentPower : public Talent, public IAbilityDamage {
public:
    TalentPower() { talentId = Orvik::Data::TalentData::ItemID::DAMAGE; }

    void Setup() override {
        talentId = Orvik::Data::TalentData::ItemID::DAMAGE;
        Talent::Setup();
    }
    float DamageMult() override { return 0; }
    float DamageAdd() override { return modifier; }
};

}  // namespace Orvik::RuntimeFlow
