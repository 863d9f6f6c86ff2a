#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/chance_modifier.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/i_ability_level_end.h"

namespace Orvik::RuntimeFlow {

class AffectorFire;

// Fire fists: each enemy a punch reaches catches fire with the level's chance, burning for the
// level's percent of the hero's special damage per tick. The punch swing effects go with the
// ability's visibility.
class AbilityDotFire : public AbilityStackable<ChanceModifier>,
                       public IAbilityInfluenceAttack,
                       public IAbilityLevelEnd {
public:
    void Reflect(engine::Fields& f);

    void Influnce(Character& character, Enemy& enemy, float damage) override;
    void Hide(Character& character) override;
    void Show(Character& character) override;
    void EndLevel(Character& character) override { Hide(character); }

    // The fire's template: its effects, duration and tick delay are its own.
    engine::Ref<AffectorFire> _affector;
};

}  // namespace Orvik::RuntimeFlow
