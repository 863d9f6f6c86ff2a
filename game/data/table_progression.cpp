#include "game/data/table_progression.h"

#include <algorithm>
#include <cmath>

#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/level_sheet_import.h"
#include "game/data/table_enemies.h"
#include "game/data/table_locations.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/node_wait_seconds.h"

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

// Seconds a wave may wait and metres beyond the screen edge an enemy may start: far past what a
// level plays, short of a level that never goes on or an enemy that never arrives.
constexpr float kMaxWaitSeconds = 3600;
constexpr float kMaxSpawnOffset = 1000;

// Why a spawn command cannot be played, or empty.
std::string SpawnProblem(const RuntimeFlow::NodeSpawnGroupEnemy& spawn, const TableEnemies& enemies) {
    if (spawn.directions.size() != spawn.enemies.size() || spawn.offsets.size() != spawn.enemies.size())
        return engine::Format("has a spawn command with {0} enemies, {1} directions and {2} offsets",
                              spawn.enemies.size(), spawn.directions.size(), spawn.offsets.size());
    for (size_t i = 0; i < spawn.offsets.size(); ++i)
        if (!(std::abs(spawn.offsets[i]) <= kMaxSpawnOffset))
            return engine::Format("has a spawn command with offsets[{0}] {1}, outside -{2} to {2}", i,
                                  spawn.offsets[i], kMaxSpawnOffset);
    for (size_t i = 0; i < spawn.directions.size(); ++i)
        if (!engine::EnumName(spawn.directions[i]))
            return engine::Format("has a spawn command with directions[{0}] {1}, which names no screen edge",
                                  i, static_cast<int>(spawn.directions[i]));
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
    // A table written by hand is held to the import's bounds: past them a level hangs the game.
    using Import = LevelSheetImport;
    if (levels.size() > Import::kMaxLevels)
        throw engine::Exception(engine::Format("TableProgression {0}: {1} levels, more than {2}", assetPath(),
                                               levels.size(), Import::kMaxLevels));
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelScript& script = levels[i];
        if (!engine::EnumName(script.type))
            reject(i,
                   engine::Format("has type {0}, which names no level type", static_cast<int>(script.type)));
        if (script.waves.size() > static_cast<size_t>(Import::kMaxWavesPerLevel))
            reject(i, engine::Format("has {0} waves, more than {1}", script.waves.size(),
                                     Import::kMaxWavesPerLevel));
        for (WaveScript& wave : script.waves) {
            wave.level = &script;
            if (wave.enemiesOnLevel < 0 || wave.enemiesOnLevel > Import::kMaxEnemiesPerWave)
                reject(i, engine::Format("wave {0}: enemiesOnLevel {1} is outside 0 to {2}", wave.waveIndex,
                                         wave.enemiesOnLevel, Import::kMaxEnemiesPerWave));
            if (wave.commands.size() > Import::kMaxCommandsPerWave)
                reject(i, engine::Format("wave {0}: {1} commands, more than {2}", wave.waveIndex,
                                         wave.commands.size(), Import::kMaxCommandsPerWave));
            for (auto& command : wave.commands) {
                if (!command) reject(i, "has an empty wave command");
                command->SetOwner(&wave);
                if (const auto* wait = dynamic_cast<const RuntimeFlow::NodeWaitSeconds*>(command.get());
                    wait && !(wait->waitSeconds <= kMaxWaitSeconds))  // NaN fails too; below 0 waits nothing
                    reject(i, engine::Format("wave {0}: waitSeconds {1} is not a wait of at most {2} s",
                                             wave.waveIndex, wait->waitSeconds, kMaxWaitSeconds));
                const auto* spawn = dynamic_cast<const RuntimeFlow::NodeSpawnGroupEnemy*>(command.get());
                if (!spawn) continue;
                if (spawn->enemies.size() > static_cast<size_t>(Import::kMaxGroupSize))
                    reject(i, engine::Format("wave {0}: a spawn command of {1} enemies, more than {2}",
                                             wave.waveIndex, spawn->enemies.size(), Import::kMaxGroupSize));
                if (!enemies) continue;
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
