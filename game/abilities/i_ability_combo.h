#pragma once

#include "game/data/damage_data.h"

namespace Orvik::RuntimeFlow {

// An ability that adds to the damage of particular attacks: a percent and a flat bonus per id.
class IAbilityCombo {
public:
    virtual ~IAbilityCombo() = default;
    virtual float DamageMult(Orvik::Data::DamageData::ItemID attack) = 0;
    virtual float DamageAdd(Orvik::Data::DamageData::ItemID attack) = 0;
};

}  // namespace Orvik::RuntimeFlow
