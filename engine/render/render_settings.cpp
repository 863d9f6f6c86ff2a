/*
 * Keeps one settings record per scene in a store owned by the application; Active is Of applied to
 * the active scene.
 */
#include "engine/render/render_settings.h"

#include <map>

#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/scene_manager.h"

namespace engine {

namespace {
// Per application, keyed by scene handle; unloaded scenes' entries go with their event.
struct RenderSettingsStore {
    RenderSettingsStore() {
        unloaded = SceneManager::sceneUnloaded().Subscribe([this](Scene s) { byScene.erase(s.handle); });
    }
    std::map<int, SceneRenderSettings> byScene;
    Subscription unloaded;
};
}  // namespace

SceneRenderSettings& RenderSettings::Of(Scene scene) {
    if (!Application::Current()) throw Exception("no Application: render settings belong to its scenes");
    // The first request for a handle inserts the defaults. Map references survive other
    // insertions, but this one dangles once its scene unloads.
    return Application::Service<RenderSettingsStore>().byScene[scene.handle];
}

SceneRenderSettings& RenderSettings::Active() {
    return Of(SceneManager::GetActiveScene());
}

}  // namespace engine
