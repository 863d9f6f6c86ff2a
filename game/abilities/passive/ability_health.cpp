/*
 * Puts the level's percent on the hero's health as a multiplicative modifier, at the add and after
 * each successful level-up.
 */
#include "game/abilities/passive/ability_health.h"

#include "game/combat/character.h"
#include "game/combat/health.h"

namespace Orvik::RuntimeFlow {

void AbilityHealth::OnAdd(Character& character, bool playAddFx) {
    AbilityStackable::OnAdd(character, playAddFx);
    ModifyHealth(character.Health());
}

bool AbilityHealth::StackAbility(Character& character, Ability& ability, bool playAddFX) {
    const bool stacked = AbilityStackable::StackAbility(character, ability, playAddFX);
    // The base call has raised the level by now, so ModifyHealth reads the new percent; a refused
    // stack leaves the modifier as it is.
    if (stacked) ModifyHealth(character.Health());
    return stacked;
}

void AbilityHealth::ModifyHealth(::Health& health) {
    health.AddUniqueModifier(CurrentLevelData(), ModifierType::MULTIPLICATIVE, GetInstanceID());
}

}  // namespace Orvik::RuntimeFlow
