#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

// The force wave: every enemy a punch strikes sends a wave out from the hero on the attacked side
// (the other one when reversed), and every enemy of that side within reach takes the level's
// percent of the attack's special damage. The ability is the attacker, placed at the hero.
class AbilityWave : public AbilityStackable<float>, public IAbilityInfluenceAttack, public IAttacker {
public:
    void Reflect(engine::Fields& f);

    void Influnce(Character& character, Enemy& enemy, float damage) override;
    engine::Transform* transform() const override;

    float _distance = 10;  // world units from the hero, inclusive
    // Made at the hero on every strike and left to end itself.
    engine::Ref<engine::GameObject> _fxPrefab;
    bool isReverse = false;
    engine::Ref<Character> character;

    static constexpr const char* kSound = "force_wave";
};

}  // namespace Orvik::RuntimeFlow
