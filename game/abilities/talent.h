#pragma once

#include "game/abilities/ability.h"
#include "game/data/talent_data.h"

namespace Orvik::RuntimeFlow {

// The base of the talents: abilities made from the saved talent levels at every level start,
// whose one value is `modifier`. Their damage bonuses count towards a stat's base value.
class Talent : public Ability {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("talentId", talentId);
        f("modifier", modifier);
    }

    // Run once on each fresh copy before it joins the hero. Talents never stack and are never
    // found by id. Reading `modifier` from the saved level joins with the save.
    virtual void Setup() { abilityID = Orvik::Data::AbilityData::ItemID::NONE; }

    Orvik::Data::TalentData::ItemID talentId = Orvik::Data::TalentData::ItemID::HEALTH;
    float modifier = 0;
};

}  // namespace Orvik::RuntimeFlow
