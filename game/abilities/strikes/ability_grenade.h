#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/strikes/ability_grenade_grenade.h"

namespace Orvik::RuntimeFlow {

// Grenades: the hero carries a set of grenades and, by chance, throws them all ahead whenever a
// finisher strikes an enemy; a blast deals the level's percent of the hero's special damage.
class AbilityGrenade : public AbilityStackable<float>, public IAbilityInfluenceAttack {
public:
    void Reflect(engine::Fields& f);

    // Makes the grenades over the hero, which fly into its head one after the other.
    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    // The grenades go with the ability.
    void OnRemove(Character& character) override;

    // Throws `grenadesCount` grenades, each the first ready one of the list not yet taken for
    // this throw; a new one is made only when none is ready.
    void Launch();
    // The special damage of the hero's current attack × the level's percent, rolled anew.
    float Damage() const;
    // The hero's squash as a grenade arrives; a squash still under way ends first, so that the
    // hero's own scale is what the next one comes back to.
    void SquashHero(engine::Vector3 punch, float time, engine::Ease ease);

    float chance = 50;  // percent
    int grenadesCount = 3;
    engine::Ref<AbilityGrenadeGrenade> abilityGrenadeGrenadePrefab;
    float timeBetweenInitialLaunches = 0.1f;
    float yOffset = 2;
    float timeBetweenLaunces = 0.1f;
    float xDistanceBetweenGrenades = 0.5f;
    std::vector<engine::Ref<AbilityGrenadeGrenade>> grenades;
    engine::Ref<Character> character;

private:
    AbilityGrenadeGrenade* Make(Character& hero, engine::Vector3 position);
    engine::Tween squash_;
};

}  // namespace Orvik::RuntimeFlow
