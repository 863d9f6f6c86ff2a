/*
 * The percentage is negated before it is added, so a positive `modifier` lowers the damage.
 */
#include "game/abilities/talent_shield.h"

#include "game/data/parametr.h"

namespace Orvik::RuntimeFlow {

void TalentShield::ModifyDamage(Parametr& damage, IAttacker*) {
    damage.AddModifier(-modifier, ModifierType::MULTIPLICATIVE, ModifierSource::TALENT);
}

}  // namespace Orvik::RuntimeFlow
