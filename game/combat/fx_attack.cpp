#include "game/combat/fx_attack.h"

#include "game/combat/character.h"

namespace Orvik::FX {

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
