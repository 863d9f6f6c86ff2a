#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

class GameObject;

// Scenes by name. Loads and unloads are requests completed at the next frame boundary.
class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;

    // A scene built by code: the builder makes its objects; they wake after it returns.
    static void Register(const std::string& name, Builder builder);
    // Asks for scenes not registered by code (scenes as data files); returns false when unknown.
    using Source = std::function<bool(const std::string& name, Scene scene)>;
    // `exists` tells, before anything is unloaded, whether the source knows a scene.
    static void SetSource(Source source, std::function<bool(const std::string&)> exists = {});
    static bool Exists(const std::string& name);

    // Single: everything but the kept scene goes first, then the new scene is built and woken.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadSceneAsync(const std::string& name);
    static void UnloadSceneAsync(Scene scene);
    // Loads the active scene again (single).
    static void ReloadActiveScene();

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // The scene that survives every load (DontDestroyOnLoad).
    static Scene KeptScene();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
};

// Moves a root object (or the root of the given object) to the kept scene.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
