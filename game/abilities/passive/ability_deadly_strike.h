#pragma once

#include "engine/assets/fields.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/passive/chance_per_enemy_type.h"
#include "game/combat/i_attacker.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

// Deadly strike: each enemy a punch reaches may die outright, with a chance by its kind. The
// ability is the attacker of that blow.
class AbilityDeadlyStrike : public AbilityStackable<ChancePerEnemyType>,
                            public IAbilityInfluenceAttack,
                            public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable::Reflect(f);
        f("useFx", useFx);
    }

    // A uniform roll from 0 to 100: at most the kind's chance kills, and the effect plays on the
    // enemy's Body bone.
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    // No place of its own: the blow comes from nowhere.
    engine::Transform* transform() const override { return nullptr; }

    Orvik::FX::FXType useFx = Orvik::FX::FXType::DeadlyStrike;
};

}  // namespace Orvik::RuntimeFlow
