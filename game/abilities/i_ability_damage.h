#pragma once

namespace Orvik::RuntimeFlow {

// An ability that adds to every damage roll: a percent and a flat bonus.
class IAbilityDamage {
public:
    virtual ~IAbilityDamage() = default;
    virtual float DamageMult() = 0;
    virtual float DamageAdd() = 0;
};

}  // namespace Orvik::RuntimeFlow
