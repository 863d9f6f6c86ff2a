/*
 * Waits out the scene's opening frames in a routine, then replaces the scene through the scene
 * loader.
 */
#include "game/core/pre_loading_sceen.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/core/scene_loader.h"

namespace Orvik::Loading {

void PreLoadingSceen::Start() {
    StartRoutine(Preload());
}

engine::Routine PreLoadingSceen::Preload() {
    // This wait and the loop's six make seven, so frame 0 is logged after one.
    co_await engine::EndOfFrame();
    for (int frame = 0; frame < kLoggedFrames; ++frame) {
        engine::Log::Info(engine::Format("preload frame {0}", frame));
        co_await engine::EndOfFrame();
    }
    SceneLoader::Instance()->GoToScene("Loading", engine::LoadSceneMode::Single);
}

}  // namespace Orvik::Loading
