#pragma once

#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {

class Character;

// An ability that reacts to each tap the hero takes from its queue, right after the attack
// started. `direction` is the tap's: x -1 for left, +1 for right.
class IAbilityAction {
public:
    virtual ~IAbilityAction() = default;
    virtual void ActionAbility(engine::Vector2Int direction, Character& character) = 0;
};

}  // namespace Orvik::RuntimeFlow
