#pragma once

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/allies/ability_attack_clone_clone.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/abilities/i_ability_updatable.h"

namespace Orvik::RuntimeFlow {

// The attack clone: after punchesToSpawnCount counted hits, the next hit that leaves its enemy
// alive calls a clone of the hero behind him that punches that enemy for the level's percent of
// the hit. Hits are not counted during the cooldown that follows.
class AbilityAttackClone : public AbilityStackable<float>,
                           public IAbilityInfluenceAttack,
                           public IAbilityUpdatable {
public:
    AbilityAttackClone() { abilityID = Orvik::Data::AbilityData::ItemID::ATTACK_CLONE; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void Influnce(Character& character, Enemy& enemy, float damage) override;
    void UpdateAbility(Character& character) override;

    engine::Ref<AbilityAttackCloneClone> clonePrefab;
    bool cloned = false;
    float reloadTime = 3;  // seconds
    float passedReloadTime = 0;
    bool canClone = false;
    // From the hero; its x is multiplied by minus the x of his last tap.
    engine::Vector3 spawnOffset{1, 1, 1};
    int punchesToSpawnCount = 5;
    int currentPunchesCount = 0;
};

}  // namespace Orvik::RuntimeFlow
