#pragma once

#include <string>

#include "engine/core/scene.h"
#include "game/core/utility/singleton.h"

// The game's way to the engine's scenes, kept across scene loads. Loads and unloads are requests
// that complete at the engine's next frame boundary.
class SceneLoader : public Singleton<SceneLoader> {
public:
    engine::Scene ActiveScene() const;
    void GoToScene(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    // The engine has one way of loading, at the next frame boundary, which is already in the
    // background as far as the game can tell.
    void GoToSceneAsync(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    void UnloadSceneAsync(const std::string& name);
    // Loads the active scene again, by its name, alone.
    void ReloadActiveScene();
    engine::Scene GetSceneByName(const std::string& name) const;

    void Setup() override;
};

// Compiled once, in scene_loader.cpp, not again in every unit that asks for the service.
extern template class Singleton<SceneLoader>;
