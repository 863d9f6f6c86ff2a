/*
 * Prepares a level when its graph starts and then fires "Launch". DoLaunch closes the UI's input,
 * settles which level is played, loads the enemy templates it needs and builds the street.
 * KindsSpawned and LocationOf answer its two questions: which enemies can appear, and where. The
 * test range takes its location from its own screen and has no level at all.
 */
#include "game/flow/launch_location.h"

#include <algorithm>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/graph/flow.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/table_enemies.h"
#include "game/data/table_locations.h"
#include "game/data/table_progression.h"
#include "game/flow/hard_level_cutscene.h"
#include "game/flow/location.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/spawn_character.h"
#include "game/save/inventory.h"
#include "game/tools/screen_polygon_control.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

using Orvik::Data::DB;
using Orvik::Data::EnemiesData;
using Orvik::Data::LevelScript;
using Orvik::Data::LevelType;
using Orvik::Data::LocationData;

void LaunchLocation::RegisterPorts() {
    Location& location = GraphAs<Location>();
    launch_ = AddFlowOutput("Launch");
    location.CreateSpace(screenSpace.depth);
}

void LaunchLocation::OnGraphStarted() {
    StartRoutine(DoLaunch());
}

// Gathers kinds from the group spawns in the waves and from the hard lobbies in the graph, each
// once and in the order first met: keys A, B, A give A, B. Other wave commands add nothing, so a
// new command that spawns enemies has to be added here for its templates to load before the fight.
std::vector<EnemiesData::ItemID> LaunchLocation::KindsSpawned(const LevelScript& level,
                                                              const Location& location) {
    std::vector<EnemiesData::ItemID> kinds;
    auto add = [&kinds](EnemiesData::ItemID key) {
        if (std::find(kinds.begin(), kinds.end(), key) == kinds.end()) kinds.push_back(key);
    };
    for (const auto& wave : level.waves)
        for (const auto& command : wave.commands)
            if (const auto* spawn = dynamic_cast<const NodeSpawnGroupEnemy*>(command.get()))
                for (const auto& entry : spawn->enemies) add(entry.key);
    for (const HardLevelCutscene* lobby : location.GetNodes<HardLevelCutscene>())
        for (const SpawnContainer& entry : lobby->enemies) add(entry.key);
    return kinds;
}

// A bonus level is looked up by its container's location id, while other levels use their location
// as a position in the table. A bonus level without a container falls through to the second way.
const LocationData& LaunchLocation::LocationOf(const LevelScript& level) {
    auto& table = *DB::Instance()->locations();
    if (level.type == LevelType::Bonus) {
        if (level.bonusContainer) return table.GetItem(level.bonusContainer->location);
        engine::Log::Warning(engine::Format(
            "LaunchLocation: bonus level {0} has no bonus container; it plays in its own location {1}",
            level.levelIndex, level.location));
    }
    const auto& items = table.Items();
    // With 3 locations the valid positions are 0 to 2; a level with 3 or -1 is logged and plays in
    // the first.
    if (level.location >= 0 && level.location < static_cast<int>(items.size()))
        return items[static_cast<size_t>(level.location)];
    engine::Log::Error(engine::Format("LaunchLocation: level {0} has location {1}, outside the {2} locations",
                                      level.levelIndex, level.location, items.size()));
    // Throws when the table is empty, as there is no street left to fall back on.
    return items.at(0);
}

engine::Routine LaunchLocation::DoLaunch() {
    Location& location = GraphAs<Location>();
    ::Runtime* runtime = location.Runtime();

    // Closed before the first wait, so no tap gets through while the level is being built; a later
    // node has to open it again.
    Orvik::UI::UIManager::Instance()->inputAllowed = false;

    const bool polygon = ::Runtime::IsPolygon();
    // The game state's pick, so that street, fog and graph never disagree.
    const LevelScript* level = nullptr;
    // The level held by the runtime comes first; only without one is it looked up from the saved
    // progress. On the test range it stays null, so code below may use it only when polygon is
    // false.
    if (!polygon)
        level =
            runtime && runtime->LevelData()
                ? runtime->LevelData()
                : &DB::Instance()->progression()->GetLevel(Inventory::Instance()->completion.Value().level);

    // Every kind has its container; the templates the level can spawn load now (the test range
    // spawns any kind), the others at their first spawn.
    const std::vector<EnemiesData::ItemID> spawned =
        level ? KindsSpawned(*level, location) : std::vector<EnemiesData::ItemID>{};
    std::vector<EnemyContainer> containers;
    for (const auto& record : DB::Instance()->enemies()->Items()) {
        containers.push_back(EnemyContainer{record.id, record.Template, 0});
        // Calling get() is what loads the template; the result is dropped because the container
        // keeps the reference.
        if (polygon || std::find(spawned.begin(), spawned.end(), record.id) != spawned.end())
            containers.back().Template.get();
    }

    SpawnCharacter::SetNextSpawnPoint();

    if (polygon) {
        const LocationData::ItemID id = Orvik::Polygon::ScreenPolygonControl::GetLocation();
        engine::Log::Info(engine::EnumToString(id));
        // The list is moved away here or in the other branch, so it must not be read after this
        // point.
        location.SetEnemyContainers(std::move(containers));
        location.CreateSpace(screenSpace.depth);
        location.CreateWorld(DB::Instance()->locations()->GetItem(id).world.get());
        if (runtime) runtime->currentLocationID = id;
    } else {
        // The runtime's location wins over the one worked out from the level, which also skips the
        // fallbacks of LocationOf.
        const LocationData& record =
            runtime && runtime->locationData ? *runtime->locationData : LocationOf(*level);
        location.isBonus = level->type == LevelType::Bonus;
        location.isHard = level->IsHard;
        location.SetEnemyContainers(std::move(containers));
        location.CreateSpace(screenSpace.depth);
        location.CreateBoosterBox();
        location.CreateWorld(record.world.get());
    }

    // Counted in real time, so a slowed or stopped game can't hold back the launch; the world is
    // already created by then.
    co_await engine::SecondsRealtime(kLaunchDelay);
    launch_->Fire(engine::Flow());
}

}  // namespace Orvik::RuntimeFlow
