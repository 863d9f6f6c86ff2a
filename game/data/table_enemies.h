#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/enemies_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableEnemies : public Table<EnemiesData::ItemID, EnemiesData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("bossAnouncers", bossAnouncers);
    }

    // The factor of one stat on hard levels: the first matching entry's value, else 1. Throws
    // for a kind without a record.
    float GetHardLvlMultiplier(EnemiesData::ItemID enemyID, ParametrType type);
    // The same over the factors for hard enemies.
    float GetHardEnemyMultiplier(EnemiesData::ItemID enemyID, ParametrType type);
    // The sound group played when such an enemy dies; nothing for the armoured thug and unknown
    // kinds. GetHitSoundForEnemyWithKey gives the same mapping.
    static std::optional<std::string> GetDeathSoundForEnemyWithKey(EnemiesData::ItemID key);
    static std::optional<std::string> GetHitSoundForEnemyWithKey(EnemiesData::ItemID key);

    // The announcer shown when a boss wave of that boss begins.
    std::map<EnemiesData::ItemID, engine::Ref<engine::GameObject>> bossAnouncers;
};

}  // namespace Orvik::Data
