/*
 * Heals by a share of maximum health, whatever damage the hit dealt, and plays the use effect on
 * the hero.
 */
#include "game/abilities/passive/ability_vampirism.h"

#include "game/combat/character.h"
#include "game/combat/heal_source.h"

namespace Orvik::RuntimeFlow {

void AbilityVampirism::Influnce(Character& character, Enemy&, float) {
    // With a maximum of 200 and a level of 3 percent each enemy hit gives 6.
    character.Heal(character.Health().Value() * CurrentLevelData() / 100, HealSource::VAMPIRISM);
    PlayFXWithClass(FXClass::USE, character.transform(), character.Ragdoll(), false);
}

void AbilityVampirism::Hide(Character& character) {
    character.DeactivateSwings();
}

void AbilityVampirism::Show(Character& character) {
    character.ActivateSwings();
}

}  // namespace Orvik::RuntimeFlow
