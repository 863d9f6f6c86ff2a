#pragma once

#include "engine/core/transform.h"
#include "game/abilities/ability.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

// The tornado superpower, so far only as what the bodies it lifts see of it: the attacker of the
// landing hit and that hit's damage. The launch, the gathering and the drop join with the
// superpower itself.
class AbilityTornado : public Ability, public IAttacker {
public:
    // No transform of its own: the lifted bodies take no direction from it.
    engine::Transform* transform() const override { return nullptr; }

    // The landing damage of every dropped enemy, shared by all copies and written at each launch.
    static float damage;
};

}  // namespace Orvik::RuntimeFlow
