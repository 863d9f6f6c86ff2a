#pragma once

// A harder street for the benchmarks: every spawn command of the level table brings `times` as
// many enemies, the copies a little further out on the same side. The table is loaded once per
// process, so each call starts again from the table as the file has it (1 puts it back).
#include <map>
#include <vector>

#include "engine/assets/assets.h"
#include "game/data/table_progression.h"
#include "game/flow/node_spawn_group_enemy.h"

namespace bench {

inline void MultiplyEnemies(int times) {
    using Spawn = Orvik::RuntimeFlow::NodeSpawnGroupEnemy;
    struct Original {
        std::vector<Spawn::EnemyEntry> enemies;
        std::vector<Orvik::RuntimeFlow::ScreenSpaceAnchor> directions;
        std::vector<float> offsets;
    };
    static std::map<const Spawn*, Original> spawns;
    static std::map<const Orvik::Data::WaveScript*, int> counts;
    auto* table = engine::Assets::Load<Orvik::Data::TableProgression>("tables/levels");
    for (auto& level : table->levels)
        for (auto& wave : level.waves) {
            const int count = counts.emplace(&wave, wave.enemiesOnLevel).first->second;
            wave.enemiesOnLevel = count * times;
            for (auto& command : wave.commands) {
                auto* spawn = dynamic_cast<Spawn*>(command.get());
                if (!spawn) continue;
                const Original& o =
                    spawns.emplace(spawn, Original{spawn->enemies, spawn->directions, spawn->offsets})
                        .first->second;
                spawn->enemies.clear();
                spawn->directions.clear();
                spawn->offsets.clear();
                for (int copy = 0; copy < times; ++copy) {
                    spawn->enemies.insert(spawn->enemies.end(), o.enemies.begin(), o.enemies.end());
                    spawn->directions.insert(spawn->directions.end(), o.directions.begin(),
                                             o.directions.end());
                    for (float offset : o.offsets)
                        spawn->offsets.push_back(offset + 0.8f * static_cast<float>(copy));
                }
            }
        }
}

}  // namespace bench
