#pragma once

#include "game/abilities/i_ability_defence.h"
#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// Less damage taken: every hit the hero takes loses `modifier` percent.
class TalentShield : public Talent, public IAbilityDefence {
public:
    // Nothing at add: no effects.
    void OnAdd(Character&, bool) override {}
    void ModifyDamage(Parametr& damage, IAttacker* attacker) override;
};

}  // namespace Orvik::RuntimeFlow
