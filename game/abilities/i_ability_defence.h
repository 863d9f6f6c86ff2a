#pragma once

class Parametr;

namespace Orvik::RuntimeFlow {

class IAttacker;

// An ability that may change the damage the hero is about to take. `damage` holds the raw hit
// with the modifiers of the defences before this one; `attacker` may be null.
class IAbilityDefence {
public:
    virtual ~IAbilityDefence() = default;
    virtual void ModifyDamage(Parametr& damage, IAttacker* attacker) = 0;
};

}  // namespace Orvik::RuntimeFlow
