#pragma once

#include "game/abilities/ability_stackable.h"

class Health;

namespace Orvik::RuntimeFlow {

// More maximum health by the level's percent; a level-up counts at once, replacing the old one.
class AbilityHealth : public AbilityStackable<float> {
public:
    void OnAdd(Character& character, bool playAddFx) override;
    bool StackAbility(Character& character, Ability& ability, bool playAddFX) override;
    // The level's percent on `health`, keyed by this copy: the current health moves with the
    // maximum.
    void ModifyHealth(::Health& health);
};

}  // namespace Orvik::RuntimeFlow
