#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"

namespace Orvik::RuntimeFlow {

class AffectorAcid;

// Acid touch: each enemy a punch reaches gets the acid, or has it renewed: the level's factor of
// a fresh first-step base roll per tick, every `delay` seconds for `duration` seconds.
class AbilityDotAcid : public AbilityStackable<float>, public IAbilityInfluenceAttack {
public:
    void Reflect(engine::Fields& f);

    void Influnce(Character& character, Enemy& enemy, float damage) override;

    // The acid's template.
    engine::Ref<AffectorAcid> _affector;
    float duration = 3;  // seconds an acid lasts
    float delay = 0.3f;  // seconds between acid ticks, read on every step
};

}  // namespace Orvik::RuntimeFlow
