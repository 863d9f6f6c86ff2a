#include "game/flow/spawn_character.h"

#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"

namespace Orvik::RuntimeFlow {

float SpawnCharacter::NextSpawnPoint = 0;

float SpawnCharacter::SetNextSpawnPoint() {
    static engine::StaticReset reset{[] { NextSpawnPoint = 0; }};
    engine::Log::Info("set next spawn point");
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) {
        engine::Log::Error("SpawnCharacter: no Runtime, so no location to spawn in");
        return NextSpawnPoint;
    }
    const auto id = runtime->currentLocationID;
    const std::vector<float>& positions =
        Orvik::Data::DB::Instance()->locations()->GetItem(id).positionsCharacter;
    if (positions.empty()) {
        engine::Log::Error(
            engine::Format("SpawnCharacter: location {0} has no positionsCharacter; spawning at 0", id));
        NextSpawnPoint = 0;
    } else if (positions.size() == 1) {
        NextSpawnPoint = positions.front();
    } else {
        PlayerPrefsData<int>& point = Inventory::Instance()->Point;
        const int count = static_cast<int>(positions.size());
        point.SetValue(((point.Value() % count) + count) % count);
        NextSpawnPoint = positions[static_cast<size_t>(point.Value())];
        point.SetValue(point.Value() + 1);
    }
    Eye::Instance()->ApplyNextLevelPosition(NextSpawnPoint);
    return NextSpawnPoint;
}

}  // namespace Orvik::RuntimeFlow
