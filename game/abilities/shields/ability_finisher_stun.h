#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "game/abilities/ability.h"
#include "game/abilities/ability_finisher_stun_stacks_marker.h"
#include "game/abilities/i_ability_combo.h"
#include "game/abilities/i_ability_influence_attack.h"

namespace Orvik::RuntimeFlow {

class AffectorStun;
class Enemy;

// Finisher stun: every punch hit on an enemy that is alive and not stunned adds a stack, shown
// as one more lit star above it; the hit that completes `stacksToStun` deals
// `finalAttackAddedDamage` percent more and stuns the enemy.
class AbilityFinisherStun : public Ability, public IAbilityInfluenceAttack, public IAbilityCombo {
public:
    // An enemy with stacks, and its marker.
    struct EnemyHit {
        engine::Ref<Enemy> enemy;
        engine::Ref<AbilityFinisherStunStacksMarker> stacksMarker;

        int Stacks() const { return stacks_; }
        // Also lights star value - 1 of the marker.
        void SetStacks(int value);

    private:
        int stacks_ = 0;
    };

    void Reflect(engine::Fields& f);

    // The add effects and sound play whatever the caller asks.
    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    // The bonus when the first target of the current punch that has stacks is one short of the
    // stun; 0 for an attack that is no punch.
    float DamageMult(Orvik::Data::DamageData::ItemID attack) override;
    float DamageAdd(Orvik::Data::DamageData::ItemID) override { return 0; }

    int stacksToStun = 4;
    // The stun's template.
    engine::Ref<AffectorStun> affector;
    std::vector<EnemyHit> hittedEnemies;
    float yOffset = 1;                  // world units above the enemy's bar offset
    float finalAttackAddedDamage = 35;  // percent
    engine::Ref<Character> character;

private:
    void AddEntry(Enemy& enemy);
};

}  // namespace Orvik::RuntimeFlow
