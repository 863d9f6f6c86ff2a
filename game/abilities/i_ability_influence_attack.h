#pragma once

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// An ability that reacts to one enemy being hit by a punch, before that enemy takes the damage
// (already reduced by its armour).
class IAbilityInfluenceAttack {
public:
    virtual ~IAbilityInfluenceAttack() = default;
    virtual void Influnce(Character& character, Enemy& enemy, float damage) = 0;
};

}  // namespace Orvik::RuntimeFlow
