#pragma once

namespace Orvik::RuntimeFlow {

class Character;

// An ability with a step of its own in every frame of the hero that takes input.
class IAbilityUpdatable {
public:
    virtual ~IAbilityUpdatable() = default;
    virtual void UpdateAbility(Character& character) = 0;
};

}  // namespace Orvik::RuntimeFlow
