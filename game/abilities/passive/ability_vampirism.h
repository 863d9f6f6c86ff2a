#pragma once

#include "engine/assets/fields.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_damage.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/i_ability_level_end.h"

namespace Orvik::RuntimeFlow {

// Vampirism: every enemy a punch reaches heals the hero by the level's percent of its maximum
// health, silently; every roll gets `damagePercent` more. The punch swing effects go with the
// ability's visibility.
class AbilityVampirism : public AbilityStackable<float>,
                         public IAbilityInfluenceAttack,
                         public IAbilityDamage,
                         public IAbilityLevelEnd {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable::Reflect(f);
        f("damagePercent", damagePercent);
    }

    void Influnce(Character& character, Enemy& enemy, float damage) override;
    float DamageMult() override { return damagePercent; }
    float DamageAdd() override { return 0; }
    void Hide(Character& character) override;
    void Show(Character& character) override;
    void EndLevel(Character& character) override { Hide(character); }

    float damagePercent = 30;
};

}  // namespace Orvik::RuntimeFlow
