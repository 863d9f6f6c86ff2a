/*
 * Heals by a percentage of Health().Value(): a value of 200 with modifier 5 heals 10.
 */
#include "game/abilities/talent_inspiration.h"

#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

void TalentInspiration::Heal(Character& character) {
    character.Heal(character.Health().Value() * modifier / 100, HealSource::OTHER);
}

}  // namespace Orvik::RuntimeFlow
