/*
 * Picks an attack's effect entry by the hero's abilities, with the NONE entry as the fallback that
 * loading insists on.
 */
#include "game/combat/fx_attack.h"

#include "game/combat/character.h"

namespace Orvik::FX {

void FXAttack::Reflect(engine::Fields& f) {
    f("containers", containers);
    if (engine::ReadContext* ctx = f.reading()) {
        for (const AttackFXContainer& container : containers)
            if (container.abilityID == Orvik::Data::AbilityData::ItemID::NONE) return;
        ctx->Fail("no entry for NONE: a hero without a matching ability would show no effect");
    }
}

// The hero's order outranks that of the containers: abilities A, B against entries B, A give A's
// entry. The pointer goes into containers, so changing that vector can invalidate it.
const AttackFXContainer* FXAttack::GetFX(Orvik::RuntimeFlow::Character& character) const {
    using Orvik::Data::AbilityData;
    for (const auto& ability : character.Abilities()) {
        if (!ability || ability->abilityID == AbilityData::ItemID::NONE) continue;
        for (const AttackFXContainer& container : containers)
            if (container.abilityID == ability->abilityID) return &container;
    }
    for (const AttackFXContainer& container : containers)
        if (container.abilityID == AbilityData::ItemID::NONE) return &container;
    return nullptr;
}

}  // namespace Orvik::FX
