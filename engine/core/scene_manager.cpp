/*
 * Answers queries about scenes and carries out loads and unloads. The SceneManager load and unload
 * calls only queue requests on the core; Core::CompleteSceneRequests later works through them in
 * order, tearing scenes down in UnloadScene and building them in LoadSceneNow. Both run callbacks
 * midway, so the unloading marks, the active scene and the scene list change in a set order that
 * leaves new objects a scene to join. Handle 0 stands for no scene, and the kept scene is left out
 * of counts, lookups by name and unloading.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

using detail::Core;

bool Scene::IsValid() const {
    Application* app = Application::Current();
    return app && handle != 0 && app->core().FindScene(handle) != nullptr;
}

std::string Scene::name() const {
    Application* app = Application::Current();
    auto* s = app ? app->core().FindScene(handle) : nullptr;
    return s ? s->name : std::string();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    Application* app = Application::Current();
    if (auto* s = app ? app->core().FindScene(handle) : nullptr)
        for (auto& go : s->roots)
            if (go->IsAlive()) out.push_back(go.get());
    return out;
}

// Counts living roots only, as it builds the filtered list and takes its size.
size_t Scene::rootCount() const {
    return GetRootGameObjects().size();
}

void SceneManager::Register(const std::string& name, Builder builder) {
    Core::Get().builders[name] = std::move(builder);
}
void SceneManager::SetSource(Source source, std::function<bool(const std::string&)> exists) {
    Core::Get().source = std::move(source);
    Core::Get().sourceHas = std::move(exists);
}
bool SceneManager::Exists(const std::string& name) {
    auto& core = Core::Get();
    if (core.builders.count(name) > 0) return true;
    if (!core.source) return false;
    // Without an exists test the source is taken to know the name. If it does not, that shows only
    // when the build fails, after a single load has removed the old scenes.
    return !core.sourceHas || core.sourceHas(name);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Core::Get().sceneRequests.push_back({name, mode, false});
}

void SceneManager::UnloadSceneAsync(const std::string& name) {
    Core::Get().sceneRequests.push_back({name, LoadSceneMode::Additive, true});
}
void SceneManager::UnloadSceneAsync(Scene scene) {
    UnloadSceneAsync(scene.name());
}

void SceneManager::ReloadActiveScene() {
    LoadScene(GetActiveScene().name(), LoadSceneMode::Single);
}

Scene SceneManager::GetActiveScene() {
    return Scene{Core::Get().activeScene};
}

bool SceneManager::SetActiveScene(Scene scene) {
    auto& core = Core::Get();
    auto* s = core.FindScene(scene.handle);
    // A handle that names no loaded scene and the kept scene are both refused, and the active
    // scene stays as it was.
    if (!s || s->handle == core.keptScene) return false;
    core.activeScene = s->handle;
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* s = Core::Get().FindScene(name);
    return Scene{s ? s->handle : 0};
}

// The kept scene is not counted, as on the original platform.
int SceneManager::sceneCount() {
    auto& core = Core::Get();
    int n = 0;
    for (auto& s : core.scenes)
        if (s->handle != core.keptScene) ++n;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    auto& core = Core::Get();
    // The kept scene is tested first, so it does not use up an index. With kept, A and B in the
    // list, index 1 skips kept, drops to 0 at A and returns B. A negative or too large index gives
    // the invalid handle 0.
    for (auto& s : core.scenes)
        if (s->handle != core.keptScene && index-- == 0) return Scene{s->handle};
    return Scene{};
}

Scene SceneManager::KeptScene() {
    return Scene{Core::Get().keptScene};
}
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Core::Get().sceneLoaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return Core::Get().sceneUnloaded;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    auto& core = Core::Get();
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object)
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    // Ownership of the root passes through this local on its way to the kept scene; when Detach
    // yields nothing, nothing is attached.
    auto owned = core.Detach(*root);
    if (owned) core.AttachTo(std::move(owned), nullptr, core.keptScene);
}

namespace detail {

SceneData* Core::FindScene(int handle) {
    for (auto& s : scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData* Core::FindScene(const std::string& name) {
    for (auto& s : scenes)
        if (s->name == name && s->handle != keptScene) return s.get();
    return nullptr;
}

int Core::NewScene(const std::string& name) {
    auto s = std::make_unique<SceneData>();
    s->handle = nextSceneHandle++;
    s->name = name;
    int handle = s->handle;
    scenes.push_back(std::move(s));
    return handle;
}

void Core::CompleteSceneRequests() {
    // Taking the queue out first means a request made by a callback during this pass goes into the
    // emptied queue and waits for the next call, instead of growing the vector being iterated.
    auto requests = std::move(sceneRequests);
    sceneRequests.clear();
    for (auto& r : requests) {
        if (r.unload) {
            SceneData* s = FindScene(r.name);
            if (!s)
                Log::Error("SceneManager: cannot unload " + r.name + ": not loaded");
            else if (std::none_of(scenes.begin(), scenes.end(), [&](const std::unique_ptr<SceneData>& o) {
                         return o.get() != s && o->handle != keptScene;
                     }))
                // New objects need a scene to join.
                Log::Error("SceneManager: cannot unload " + r.name + ": it is the last loaded scene");
            else
                UnloadScene(s->handle);
        } else {
            LoadSceneNow(r.name, r.mode);
        }
    }
}

int Core::SurvivingScene() const {
    for (auto& s : scenes)
        if (s->handle != keptScene && !s->unloading) return s->handle;
    return 0;
}

void Core::UnloadScene(int handle) {
    SceneData* s = FindScene(handle);
    if (!s || handle == keptScene) return;
    // Set before SurvivingScene is asked, which would otherwise be able to pick the scene that is
    // going.
    s->unloading = true;
    // Chosen before any callback runs: what the callbacks make joins the scene that stays. With
    // none staying it joins this one, and goes with it.
    if (activeScene == handle)
        if (int other = SurvivingScene()) activeScene = other;
    RemoveRoots(*s);
    graveyard.clear();
    CompactFrameList();
    // Fired while the handle still names the scene, so handlers can read its name.
    sceneUnloaded.Invoke(Scene{handle});
    // A second pass, for objects that callbacks of the first one or the sceneUnloaded handlers
    // added to this scene.
    RemoveRoots(*s);
    graveyard.clear();
    CompactFrameList();
    std::erase_if(scenes, [&](const std::unique_ptr<SceneData>& d) { return d->handle == handle; });
    // Still true when no other scene was staying. In a single load over scenes 1 (active) and 2,
    // both are marked: unloading 1 finds no survivor and falls back to 2, and unloading 2 leaves
    // 0, which lets LoadSceneNow make the new scene active.
    if (activeScene == handle) {
        activeScene = SurvivingScene();
        // A single load unloads one scene after another: the next to go is active meanwhile.
        if (!activeScene)
            for (auto& other : scenes)
                if (other->handle != keptScene) {
                    activeScene = other->handle;
                    break;
                }
    }
}

void Core::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto builder = builders.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes in place.
    if (!SceneManager::Exists(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        // Handles are gathered first because UnloadScene erases from the scene list, which would
        // break a loop over it.
        std::vector<int> handles;
        // All of them are going: none takes what another's callbacks make.
        for (auto& s : scenes)
            if (s->handle != keptScene) {
                s->unloading = true;
                handles.push_back(s->handle);
            }
        for (int h : handles) UnloadScene(h);
    }
    int handle = NewScene(name);
    // With nothing else loaded the new scene is the active one while it wakes.
    if (activeScene == 0) activeScene = handle;
    {
        // The block closes this scope before sceneLoaded fires.
        BuildScope scope;
        // Saved and put back, so a value set by an outer build survives this one.
        int previousBuild = buildScene;
        buildScene = handle;
        bool ok = true;
        if (builder != builders.end()) {
            Guard("SceneManager", [&] { builder->second(Scene{handle}); });
        } else {
            ok = Guard("SceneManager", [&] {
                // A source that returns false is turned into an exception, so refusal and a
                // throwing source end in the same failure path.
                if (!source(name, Scene{handle})) throw Exception("scene '" + name + "' not found");
            });
        }
        buildScene = previousBuild;
        if (!ok) Log::Error("SceneManager: scene '" + name + "' failed to load");
    }
    sceneLoaded.Invoke(Scene{handle}, mode);
    // Set after the handlers have run, so a single load ends with its own scene active even if a
    // handler chose another.
    if (mode == LoadSceneMode::Single) activeScene = handle;
}

}  // namespace detail
}  // namespace engine
