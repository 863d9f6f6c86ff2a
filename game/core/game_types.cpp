#include "game/core/game_types.h"

#include "engine/assets/types.h"
#include "game/core/pool.h"
#include "game/core/simple_pool_object.h"
#include "game/data/data_types.h"
#include "game/flow/environment_piece.h"
#include "game/flow/eye.h"
#include "game/flow/world.h"
#include "game/save/boot_strapper.h"
#include "game/save/inventory.h"
#include "game/save/last_chance_write.h"
#include "game/services/analytics_aggregator.h"

void RegisterGameTypes() {
    // Object pool and camera rig; shakes and timelines are plain records, filled through their
    // owners.
    engine::Types::Register<Pool>("Pool");
    engine::Types::Register<SimplePoolObject>("SimplePoolObject");
    engine::Types::Register<Eye>("Eye");
    // The save and the start-up components that stamp it; the analytics entry point.
    engine::Types::Register<Inventory>("Inventory");
    engine::Types::Register<meta::BootStrapper>("BootStrapper");
    engine::Types::Register<LastChanceWrite>("LastChanceWrite");
    engine::Types::Register<Orvik::Analytics::AnalyticsAggregator>("AnalyticsAggregator");
    // The street and its chunks.
    engine::Types::Register<World>("World");
    engine::Types::Register<EnvironmentPiece>("EnvironmentPiece");
    // The data root, its tables and what the data files name.
    Orvik::Data::RegisterDataTypes();
}
