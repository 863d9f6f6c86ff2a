#pragma once

#include "engine/assets/fields.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_combo.h"
#include "game/abilities/i_ability_influence_attack.h"

namespace Orvik::RuntimeFlow {

// A percent on the damage table's finishing attacks; a finishing punch also throws the enemies
// it kills `deathForceMultiplier` times as hard, and any other punch sets the throw back to 1.
class AbilityFinisherDamage : public AbilityStackable<float>,
                              public IAbilityCombo,
                              public IAbilityInfluenceAttack {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable::Reflect(f);
        f("deathForceMultiplier", deathForceMultiplier);
    }

    float DamageMult(Orvik::Data::DamageData::ItemID attack) override;
    float DamageAdd(Orvik::Data::DamageData::ItemID) override { return 0; }
    void Influnce(Character& character, Enemy& enemy, float damage) override;

    float deathForceMultiplier = 1.5f;
};

}  // namespace Orvik::RuntimeFlow
