#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/strikes/ability_finisher_wave_wave.h"

namespace Orvik::RuntimeFlow {

// The finisher wave: every enemy a finisher strikes sends a wave from the hero along the attacked
// side, dealing the level's percent of the finisher's special damage.
class AbilityFinisherWave : public AbilityStackable<float>, public IAbilityInfluenceAttack {
public:
    void Reflect(engine::Fields& f);

    void Influnce(Character& character, Enemy& enemy, float damage) override;

    engine::Ref<AbilityFinisherWaveWave> _wavePrefab;
};

}  // namespace Orvik::RuntimeFlow
