/*
 * Ties the core components to the string keys under which engine::Types knows them.
 * RegisterGameTypes calls it before the other folders' functions, and the includes are here
 * because each Register call needs the complete class.
 */
#include "game/core/core_types.h"

#include "engine/assets/types.h"
#include "game/core/game_manager.h"
#include "game/core/game_types.h"
#include "game/core/loading_screen.h"
#include "game/core/main_menu.h"
#include "game/core/pre_loading_sceen.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/core/utility/continiously.h"
#include "game/core/utility/fx_trail_mesh_controller.h"
#include "game/core/utility/pool.h"
#include "game/core/utility/scale_by_position.h"
#include "game/core/utility/simple_pool_object.h"

// The key is written apart from the C++ name and leaves the namespace out, so renaming a class
// does not change its key.
void RegisterCoreTypes() {
    engine::Types::Register<DefaultNamespace::Continiously>("Continiously");
    engine::Types::Register<FXTrailMeshController>("FXTrailMeshController");
    engine::Types::Register<ScaleByPosition>("ScaleByPosition");
    engine::Types::Register<Pool>("Pool");
    engine::Types::Register<SimplePoolObject>("SimplePoolObject");
    engine::Types::Register<SceneLoader>("SceneLoader");
    engine::Types::Register<GameManager>("GameManager");
    engine::Types::Register<MainMenu>("MainMenu");
    engine::Types::Register<Orvik::Loading::PreLoadingSceen>("PreLoadingSceen");
    engine::Types::Register<Orvik::Loading::LoadingScreen>("LoadingScreen");
    engine::Types::Register<Runtime>("Runtime");
}
