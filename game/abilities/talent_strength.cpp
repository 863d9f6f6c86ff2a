/*
 * Raises the hero's health with one additive modifier marked as a talent's, added straight to the
 * health value.
 */
#include "game/abilities/talent_strength.h"

#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

void TalentStrength::Setup() {
    talentId = Orvik::Data::TalentData::ItemID::HEALTH;
    Talent::Setup();
}

void TalentStrength::OnAdd(Character& character, bool) {
    character.Health().AddModifier(modifier, ModifierType::ADDITIVE, ModifierSource::TALENT);
}

}  // namespace Orvik::RuntimeFlow
