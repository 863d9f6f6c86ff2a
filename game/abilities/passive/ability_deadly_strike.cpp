/*
 * Rolls once per enemy hit against the current level's chance for that enemy's kind. A success
 * deals the enemy its whole current health as damage, with this ability as the attacker, and plays
 * the effect if the enemy has a ragdoll with a Body bone.
 */
#include "game/abilities/passive/ability_deadly_strike.h"

#include "engine/math/random.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

float ChancePerEnemyType::ChanceForEnemy(Orvik::Data::EnemiesData::ItemID enemyKey) const {
    using Kind = Orvik::Data::EnemiesData::ItemID;
    switch (enemyKey) {
        case Kind::BigFighter:
        case Kind::GrenadeThrower1:
        case Kind::GrenadeThrower3:
        case Kind::RocketThug1:
        case Kind::RocketThug3:
        case Kind::CrusherThug:
            return armored;
        case Kind::BossBanditLeader:
        case Kind::BossSharkHead:
            return boss;
        default:
            return regular;
    }
}

void AbilityDeadlyStrike::Influnce(Character&, Enemy& enemy, float) {
    const float roll = engine::Random::Range(0.0f, 100.0f);
    // With a chance of 15, a roll of 15 goes on to the kill and a roll of 15.1 leaves here.
    if (roll > CurrentLevelData().ChanceForEnemy(enemy.Key())) return;
    enemy.AddDamage(enemy.Health().CurrentValue(), this, AttackType::NORMAL, true, true);
    ::Ragdoll* body = enemy.Ragdoll();
    ::Ragdoll::Bone* bone = body ? body->GetBone(BoneType::Body) : nullptr;
    if (bone && bone->Transform()) Orvik::FX::FXPool::Instance()->Play(useFx, bone->Transform());
}

}  // namespace Orvik::RuntimeFlow
