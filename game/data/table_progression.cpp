/*
 * Maps a completion level that keeps growing onto a finite list of level scripts, and links and
 * validates that list. For levels from 0 up, the remainder of dividing by the list size picks the
 * script and the quotient gives the cycle, so GetLevel and GamePlus must keep using the same size.
 * Prepare sets the back pointers from waves and commands, so it has to run before anything follows
 * them.
 */
#include "game/data/table_progression.h"

#include <algorithm>

#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/table_enemies.h"
#include "game/data/table_locations.h"

namespace Orvik::Data {

LevelScript& TableProgression::GetLevel(int level) {
    if (levels.empty())
        throw engine::Exception("TableProgression " + assetPath() + ": the level table is empty");
    int n = static_cast<int>(levels.size());
    // With 30 scripts, level 30 plays script 0 and level 65 plays script 5. The remainder keeps
    // the sign of `level`, so -1 stays -1 until max lifts it to 0.
    return levels[std::max(0, level % n)];
}

int TableProgression::GamePlus(int level) const {
    if (levels.empty())
        throw engine::Exception("TableProgression " + assetPath() + ": the level table is empty");
    // The cast keeps the division signed; with the unsigned size a negative level would turn into
    // a huge cycle. With 30 scripts, level 29 gives 0, 30 gives 1 and 65 gives 2.
    return level / static_cast<int>(levels.size());
}

int TableProgression::FirstLevelNumberOf(LevelType type) const {
    // List order decides which script is first, but the number returned comes from that script's
    // stored levelIndex, not from its position.
    for (const LevelScript& script : levels)
        if (script.type == type) return script.levelIndex + 1;
    throw engine::Exception(
        engine::Format("TableProgression {0}: the level table has no {1} level", assetPath(), type));
}

void TableProgression::Prepare(TableLocations& locations, const TableEnemies* enemies) {
    // Throws on every call, so the code after a check can rely on it. The message gives both
    // countings: index 4 reads as level 5 (levels[4]).
    auto reject = [this](size_t i, const std::string& why) {
        throw engine::Exception(
            engine::Format("TableProgression {0}: level {1} (levels[{2}]) {3}", assetPath(), i + 1, i, why));
    };
    const int count = static_cast<int>(locations.Items().size());
    // A table written by hand is held to the import's bounds: past them a level hangs the game.
    using Limits = LevelLimits;
    if (levels.size() > Limits::kMaxLevels)
        throw engine::Exception(engine::Format("TableProgression {0}: {1} levels, more than {2}", assetPath(),
                                               levels.size(), Limits::kMaxLevels));
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelScript& script = levels[i];
        // An enum variable can hold a number that has no name, so this is tested before the type
        // is used to choose a location rule below.
        if (!engine::EnumName(script.type))
            reject(i,
                   engine::Format("has type {0}, which names no level type", static_cast<int>(script.type)));
        if (script.waves.size() > static_cast<size_t>(Limits::kMaxWavesPerLevel))
            reject(i, engine::Format("has {0} waves, more than {1}", script.waves.size(),
                                     Limits::kMaxWavesPerLevel));
        for (WaveScript& wave : script.waves) {
            // This is the address of an element in `levels`, and commands likewise get the address
            // of their wave. Adding, removing or copying levels or waves afterwards makes these
            // links stale until Prepare runs again.
            wave.level = &script;
            if (wave.enemiesOnLevel < 0 || wave.enemiesOnLevel > Limits::kMaxEnemiesPerWave)
                reject(i, engine::Format("wave {0}: enemiesOnLevel {1} is outside 0 to {2}", wave.waveIndex,
                                         wave.enemiesOnLevel, Limits::kMaxEnemiesPerWave));
            if (wave.commands.size() > Limits::kMaxCommandsPerWave)
                reject(i, engine::Format("wave {0}: {1} commands, more than {2}", wave.waveIndex,
                                         wave.commands.size(), Limits::kMaxCommandsPerWave));
            for (auto& command : wave.commands) {
                // Has to come first, since the next two steps call through the pointer.
                if (!command) reject(i, "has an empty wave command");
                command->SetOwner(&wave);
                if (std::string fault = command->Fault(enemies); !fault.empty())
                    reject(i, engine::Format("wave {0}: {1}", wave.waveIndex, fault));
            }
        }
        // A bonus level without a container plays at its list position, as the other types do.
        if (script.type == LevelType::Bonus && script.bonusContainer) {
            // The container names its location by id, so the records are searched; the branch
            // below treats script.location as a position in the list instead.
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
