#pragma once

#include "game/abilities/ability.h"
#include "game/data/talent_data.h"

namespace Orvik::RuntimeFlow {

// The base of the talents: abilities made from the saved talent levels at every level start,
// whose one value is `modifier`. They do not pass through Character::AddAbility: the hero copies
// the table's template, runs Setup, appends the copy and runs its OnAdd. Their damage bonuses
// count towards a stat's base value.
class Talent : public Ability {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("talentId", talentId);
        f("modifier", modifier);
    }

    // Run once on each fresh copy, before it joins the hero. Reads `modifier` at the saved level
    // of `talentId` from the talents table, or from the game-plus table beyond the table's own
    // levels. A saved level that neither gives is brought into the table, with an error. Throws
    // "talent {0} not found in inventory!" when the save has no such talent.
    virtual void Setup();

    Orvik::Data::TalentData::ItemID talentId = Orvik::Data::TalentData::ItemID::HEALTH;
    float modifier = 0;
};

}  // namespace Orvik::RuntimeFlow
