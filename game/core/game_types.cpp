#include "game/core/game_types.h"

#include "engine/assets/types.h"
#include "game/core/game_manager.h"
#include "game/core/main_menu.h"
#include "game/core/pool.h"
#include "game/core/pre_loading_sceen.h"
#include "game/core/scene_loader.h"
#include "game/core/simple_pool_object.h"
#include "game/data/data_types.h"
#include "game/flow/eye.h"
#include "game/services/shop_manager.h"

void RegisterGameTypes() {
    // Object pool and camera rig; shakes and timelines are plain records, filled through their
    // owners.
    engine::Types::Register<Pool>("Pool");
    engine::Types::Register<SimplePoolObject>("SimplePoolObject");
    engine::Types::Register<Eye>("Eye");
    // The data root, its tables and what the data files name.
    Orvik::Data::RegisterDataTypes();

    // Start-up and scene loading.
    engine::Types::Register<SceneLoader>("SceneLoader");
    engine::Types::Register<GameManager>("GameManager");
    engine::Types::Register<MainMenu>("MainMenu");
    engine::Types::Register<Orvik::Loading::PreLoadingSceen>("PreLoadingSceen");
    engine::Types::Register<Orvik::Purchasing::ShopManager>("ShopManager");
}
