#include "game/abilities/ability.h"

namespace Orvik::RuntimeFlow {

void Ability::OnAdd(Character&, bool) {}
void Ability::Hide(Character&) {}
void Ability::Show(Character&) {}
void Ability::OnRemove(Character&) {}

}  // namespace Orvik::RuntimeFlow
