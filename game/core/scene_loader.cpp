/*
 * Passes scene requests straight to the engine's scene manager, keeping no state of its own.
 */
#include "game/core/scene_loader.h"

#include "engine/core/scene_manager.h"

engine::Scene SceneLoader::ActiveScene() const {
    return engine::SceneManager::GetActiveScene();
}

void SceneLoader::GoToScene(const std::string& name, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadScene(name, mode);
}

void SceneLoader::GoToSceneAsync(const std::string& name, engine::LoadSceneMode mode) {
    engine::SceneManager::LoadScene(name, mode);
}

void SceneLoader::UnloadSceneAsync(const std::string& name) {
    engine::SceneManager::UnloadSceneAsync(name);
}

void SceneLoader::ReloadActiveScene() {
    engine::SceneManager::ReloadActiveScene();
}

engine::Scene SceneLoader::GetSceneByName(const std::string& name) const {
    return engine::SceneManager::GetSceneByName(name);
}

void SceneLoader::Setup() {
    // A Single load destroys the objects of the old scene; without this the service would go with
    // them.
    engine::DontDestroyOnLoad(gameObject());
}

// Supplies the code that the header's extern declaration tells other units not to generate.
template class Singleton<SceneLoader>;
