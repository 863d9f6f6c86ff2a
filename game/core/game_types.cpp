#include "game/core/game_types.h"

#include "engine/assets/types.h"
#include "game/core/pool.h"
#include "game/core/simple_pool_object.h"
#include "game/flow/eye.h"

void RegisterGameTypes() {
    // Object pool and camera rig; shakes and timelines are plain records, filled through their
    // owners.
    engine::Types::Register<Pool>("Pool");
    engine::Types::Register<SimplePoolObject>("SimplePoolObject");
    engine::Types::Register<Eye>("Eye");
}
