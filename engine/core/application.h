#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

namespace detail {
class Core;
}

// Points in the frame where engine modules plug in their work, in frame order.
enum class FrameHook {
    PhysicsStep,       // phase 3, inside each fixed step, after FixedUpdate
    PhysicsCallbacks,  // phase 3, trigger and collision callbacks of that step
    FixedTweens,       // phase 3, after the fixed-step routines
    Input,             // phase 4, queued input events applied
    UIEvents,          // phase 4, pointer events dispatched; outside callbacks follow (CallbackQueue)
    Tweens,            // phase 7
    Animators,         // phase 7
    Particles,         // phase 7
    LateTweens,        // phase 8, after LateUpdate
    Draw,              // phase 9
    Count
};

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// Owns the world and its frame loop. One exists at a time; tearing it down removes every scene,
// ends every routine, drops the engine services and runs the registered static resets.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // One frame, phases 1 to 10.
    void Step();
    void StepFrames(int frames);

    // The unscaled time of the coming frames (headless default 1/60 s).
    void SetFrameTime(double seconds);
    // A clock that gives each frame's unscaled time (the window's real clock); null restores the
    // fixed step.
    void SetFrameClock(std::function<double()> clock);

    void AddHook(FrameHook hook, std::function<void()> work);

    // Engine services made on first use and dropped with the application, newest first.
    template <class T>
    static T& Service() {
        auto* app = Current();
        if (void* found = app->FindServiceOf(typeid(T))) return *static_cast<T*>(found);
        auto holder = std::make_shared<T>();
        T& ref = *holder;
        app->services_.push_back({std::type_index(typeid(T)), &typeid(T), holder});
        return ref;
    }
    template <class T>
    static T* FindService() {
        auto* app = Current();
        return app ? static_cast<T*>(app->FindServiceOf(typeid(T))) : nullptr;
    }

    // Sends OnApplicationPause to every component of the loaded scenes.
    void SendPause(bool paused);
    // OnApplicationQuit everywhere; `quitRequested` becomes true.
    void Quit();

    // Flags the original platform offered; all settable in tests.
    static bool isPlaying();
    static bool isEditor;
    static bool isDevelopmentBuild;
    static NetworkReachability internetReachability;
    static int targetFrameRate;
    static int qualityLevel;
    static bool quitRequested;
    static std::vector<std::string> openedUrls;
    // Records and logs the address, then hands it to urlOpener when a front end set one (the
    // window does; headless runs and tests open nothing).
    static void OpenURL(const std::string& url);
    static std::function<void(const std::string&)> urlOpener;
    static int backgroundRequests;
    // Sends the app to the background (recorded headless).
    static void MoveToBackground() { ++backgroundRequests; }

    detail::Core& core() { return *core_; }

private:
    struct ServiceEntry {
        std::type_index type;
        const std::type_info* info;  // as the maker saw it
        std::shared_ptr<void> object;
    };
    // Services are looked up many times a frame: the type records' addresses are compared first,
    // and the types themselves (a comparison of their names) only when no address matches, as a
    // type seen from another library may have a record of its own.
    void* FindServiceOf(const std::type_info& type) const {
        for (auto& s : services_)
            if (s.info == &type) return s.object.get();
        for (auto& s : services_)
            if (s.type == std::type_index(type)) return s.object.get();
        return nullptr;
    }
    std::unique_ptr<detail::Core> core_;
    std::vector<ServiceEntry> services_;
};

}  // namespace engine
