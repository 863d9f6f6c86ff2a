#include "game/data/table_progression.h"

#include <algorithm>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/table_enemies.h"
#include "game/data/table_locations.h"
#include "game/flow/node_spawn_group_enemy.h"

namespace Orvik::Data {

LevelScript& TableProgression::GetLevel(int level) {
    if (levels.empty())
        throw engine::Exception("TableProgression " + assetPath() + ": the level table is empty");
    int n = static_cast<int>(levels.size());
    return levels[std::max(0, level % n)];
}

int TableProgression::GamePlus(int level) const {
    if (levels.empty())
        throw engine::Exception("TableProgression " + assetPath() + ": the level table is empty");
    return level / static_cast<int>(levels.size());
}

int TableProgression::FirstLevelNumberOf(LevelType type) const {
    for (const LevelScript& script : levels)
        if (script.type == type) return script.levelIndex + 1;
    throw engine::Exception(
        engine::Format("TableProgression {0}: the level table has no {1} level", assetPath(), type));
}

namespace {

// Why a spawn command cannot be played, or empty.
std::string SpawnProblem(const RuntimeFlow::NodeSpawnGroupEnemy& spawn, const TableEnemies& enemies) {
    if (spawn.directions.size() != spawn.enemies.size() || spawn.offsets.size() != spawn.enemies.size())
        return engine::Format("has a spawn command with {0} enemies, {1} directions and {2} offsets",
                              spawn.enemies.size(), spawn.directions.size(), spawn.offsets.size());
    for (const auto& entry : spawn.enemies) {
        bool found = false;
        for (const EnemiesData& record : enemies.Items())
            if (record.id == entry.key) found = true;
        if (!found) return engine::Format("spawns {0}, which has no record in the enemies table", entry.key);
    }
    return {};
}

}  // namespace

void TableProgression::Prepare(TableLocations& locations, const TableEnemies* enemies) {
    auto reject = [this](size_t i, const std::string& why) {
        throw engine::Exception(
            engine::Format("TableProgression {0}: level {1} (levels[{2}]) {3}", assetPath(), i + 1, i, why));
    };
    const int count = static_cast<int>(locations.Items().size());
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelScript& script = levels[i];
        for (WaveScript& wave : script.waves) {
            wave.level = &script;
            for (auto& command : wave.commands) {
                if (!command) reject(i, "has an empty wave command");
                command->SetOwner(&wave);
                const auto* spawn = dynamic_cast<const RuntimeFlow::NodeSpawnGroupEnemy*>(command.get());
                if (!spawn || !enemies) continue;
                if (std::string problem = SpawnProblem(*spawn, *enemies); !problem.empty())
                    reject(i, engine::Format("wave {0}: {1}", wave.waveIndex, problem));
            }
        }
        // A bonus level without a container plays at its list position, as the other types do.
        if (script.type == LevelType::Bonus && script.bonusContainer) {
            bool found = false;
            for (const LocationData& location : locations.Items())
                if (location.itemId == script.bonusContainer->location) found = true;
            if (!found)
                reject(i, engine::Format("plays in bonus location {0}, which has no record",
                                         script.bonusContainer->location));
        } else if (script.location < 0 || script.location >= count) {
            reject(i, engine::Format("has location {0}, outside the {1} locations", script.location, count));
        }
    }
}

}  // namespace Orvik::Data
