/*
 * Passes `modifier` on unchanged as the time scale, so Setup must run before OnAdd.
 */
#include "game/abilities/talent_attack_speed.h"

#include "game/combat/character.h"

namespace Orvik::RuntimeFlow {

void TalentAttackSpeed::OnAdd(Character& character, bool playAddFx) {
    Talent::OnAdd(character, playAddFx);
    character.SetTimeScale(modifier);
}

}  // namespace Orvik::RuntimeFlow
