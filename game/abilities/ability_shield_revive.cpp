#include "game/abilities/ability_shield_revive.h"

#include <algorithm>

#include "game/combat/character.h"
#include "game/combat/parametr.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

void AbilityShieldRevive::OnAdd(Character& character, bool playAddFx) {
    Ability::OnAdd(character, playAddFx);
    _time = duration;
    active = true;
    // Also through the hero's own flag, for hits that reach it before the defence hooks do.
    character.SetIsGod(true);
}

void AbilityShieldRevive::UpdateAbility(Character& character) {
    if (!active) return;
    const ::Runtime* runtime = ::Runtime::Instance();
    _time = std::max(0.0f, _time - (runtime ? runtime->DeltaTime() : 0.0f));
    if (_time > 0) return;
    active = false;
    character.SetIsGod(false);
    character.RemoveAbility(this);
}

void AbilityShieldRevive::ModifyDamage(Parametr& damage, IAttacker*) {
    if (active) damage.Change(0);
}

}  // namespace Orvik::RuntimeFlow
