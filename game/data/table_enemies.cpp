/*
 * Supplies stat factors and sound names per enemy kind. The factors come from the kind's record
 * through GetItem, whereas the sounds come from a fixed switch and need no table.
 */
#include "game/data/table_enemies.h"

#include <vector>

namespace Orvik::Data {

namespace {

// With two entries of one type, 2 and then 3, the result is 2. An empty list gives 1, which leaves
// a multiplied stat unchanged.
float FirstFactor(const std::vector<EnemiesData::HardLvlParameterMult>& factors, ParametrType type) {
    for (const auto& factor : factors)
        if (factor.type == type) return factor.value;
    return 1;
}

}  // namespace

float TableEnemies::GetHardLvlMultiplier(EnemiesData::ItemID enemyID, ParametrType type) {
    return FirstFactor(GetItem(enemyID).hardLevelParameters, type);
}

float TableEnemies::GetHardEnemyMultiplier(EnemiesData::ItemID enemyID, ParametrType type) {
    return FirstFactor(GetItem(enemyID).hardEnemyParameters, type);
}

std::optional<std::string> TableEnemies::GetDeathSoundForEnemyWithKey(EnemiesData::ItemID key) {
    using enum EnemiesData::ItemID;
    // A kind not listed here stays silent, so a new kind needs a case.
    switch (key) {
        case Fighter:
        case Archer:
        case MiddleFighter:
        case Ninja:
        case SuperNinja:
        case NinjaArmed:
        case Biker:
        case Roller:
        case PunkMolotov:
        case ArmedBandit:
        case ShieldBandit:
            return "enemy_hurt";
        case BigFighter:
        case GrenadeThrower1:
        case GrenadeThrower3:
        case RocketThug1:
        case RocketThug3:
        case CrusherThug:
        case Gangster:
        case BossBanditLeader:
        case BossSharkHead:
            return "big_enemy_hurt";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> TableEnemies::GetHitSoundForEnemyWithKey(EnemiesData::ItemID key) {
    // Delegating keeps hit and death sounds the same when the switch changes.
    return GetDeathSoundForEnemyWithKey(key);
}

}  // namespace Orvik::Data
