#include "engine/core/application.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Application* g_current = nullptr;

void ResetFlags() {
    Application::isEditor = false;
    Application::isDevelopmentBuild = false;
    Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    Application::targetFrameRate = -1;
    Application::qualityLevel = 0;
    Application::quitRequested = false;
    Application::openedUrls.clear();
    Application::backgroundRequests = 0;
}
}  // namespace

bool Application::isEditor = false;
bool Application::isDevelopmentBuild = false;
NetworkReachability Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
int Application::targetFrameRate = -1;
int Application::qualityLevel = 0;
bool Application::quitRequested = false;
std::vector<std::string> Application::openedUrls;
int Application::backgroundRequests = 0;
std::function<void(const std::string&)> Application::urlOpener;

void Application::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Log::Info("Application: open URL " + url);
    if (urlOpener) urlOpener(url);
}

Application::Application() {
    if (g_current) throw Exception("an Application already exists");
    g_current = this;
    core_ = std::make_unique<detail::Core>();
}

Application::~Application() {
    core_->Teardown();
    // Services go newest first: a later service may lean on an earlier one.
    while (!services_.empty()) services_.pop_back();
    core_.reset();
    Statics::ResetAll();
    ResetFlags();
    g_current = nullptr;
}

Application* Application::Current() {
    return g_current;
}
bool Application::isPlaying() {
    return g_current != nullptr;
}

void Application::Step() {
    core_->Step();
}
void Application::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) core_->Step();
}
void Application::SetFrameTime(double seconds) {
    core_->time.frameTime = seconds;
}
void Application::SetFrameClock(std::function<double()> clock) {
    core_->time.clock = std::move(clock);
}
void Application::AddHook(FrameHook hook, std::function<void()> work) {
    core_->hooks[static_cast<size_t>(hook)].push_back(std::move(work));
}

namespace {
template <class F>
void ForEachComponent(detail::Core& core, F&& f) {
    std::vector<Ref<Component>> all;
    for (auto& s : core.scenes)
        for (auto& root : s->roots)
            root->VisitTree(true, [&](const GameObject& go) {
                for (auto& c : go.components()) all.emplace_back(c.get());
                return true;
            });
    for (auto& ref : all)
        if (Component* c = ref.get()) f(*c);
}
}  // namespace

void Application::SendPause(bool paused) {
    ForEachComponent(*core_, [&](Component& c) {
        if (c.isActiveAndEnabled()) GuardLazy(c, [&] { c.OnApplicationPause(paused); });
    });
}

void Application::Quit() {
    quitRequested = true;
    ForEachComponent(*core_, [&](Component& c) {
        if (c.isActiveAndEnabled()) GuardLazy(c, [&] { c.OnApplicationQuit(); });
    });
}

// --- Time ------------------------------------------------------------------------------------

namespace {
detail::TimeState& T() {
    return detail::Core::Get().time;
}
}  // namespace

float Time::deltaTime() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDelta : t.delta);
}
float Time::unscaledDeltaTime() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDelta : t.unscaledDelta);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(T().fixedDelta);
}
void Time::SetFixedDeltaTime(float s) {
    T().fixedDelta = s > 0.0001f ? s : 0.0001f;
}
double Time::time() {
    return T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
double Time::fixedTime() {
    return T().fixedTime;
}
double Time::realtimeSinceStartup() {
    return T().unscaledTime;
}
int64_t Time::frameCount() {
    return T().frame;
}
float Time::timeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float s) {
    T().timeScale = s < 0 ? 0 : s;
}
float Time::maximumDeltaTime() {
    return static_cast<float>(T().maximumDelta);
}
void Time::SetMaximumDeltaTime(float s) {
    // Below 0 the clamp of the frame time has no range, and time would run backwards.
    if (!(s >= 0)) {
        Log::Error(Format("Time: maximumDeltaTime {0} refused: it must not be negative", s));
        return;
    }
    T().maximumDelta = s;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}

namespace detail {

Core::Core() {
    keptScene = NewScene("DontDestroyOnLoad");
    activeScene = NewScene("");  // the unnamed first scene
}

Core::~Core() = default;

void Core::RunHook(FrameHook hook) {
    auto& list = hooks[static_cast<size_t>(hook)];
    for (size_t i = 0; i < list.size(); ++i) Guard("Application", [&] { list[i](); });
}

// One frame. Each phase says why it stands where it does.
void Core::Step() {
    // 1. Time first: everything in the frame reads this frame's clock.
    double unscaled = time.clock ? time.clock() : time.frameTime;
    unscaled = std::clamp(unscaled, 0.0, time.maximumDelta);
    ++time.frame;
    time.unscaledDelta = unscaled;
    time.delta = unscaled * time.timeScale;
    time.unscaledTime += unscaled;
    time.time += time.delta;
    time.phase = 1;

    // 2. Scene requests of the last frame complete at this boundary.
    time.phase = 2;
    CompleteSceneRequests();

    // 3. Fixed steps catch up with scaled time; none at a time scale of 0.
    time.phase = 3;
    time.fixedAccumulator += time.delta;
    while (time.fixedAccumulator >= time.fixedDelta - 1e-9) {
        time.fixedAccumulator -= time.fixedDelta;
        ++time.fixedStep;
        time.fixedTime += time.fixedDelta;
        time.inFixedStep = true;
        RunPendingStarts();
        RunWalk(kFixedWalk);
        RunHook(FrameHook::PhysicsStep);
        RunHook(FrameHook::PhysicsCallbacks);
        ResumeFixedWaits();
        RunHook(FrameHook::FixedTweens);
        time.inFixedStep = false;
    }

    // 4. Input and outside callbacks arrive before the game looks at them in Update.
    time.phase = 4;
    RunHook(FrameHook::Input);
    RunHook(FrameHook::UIEvents);
    DeliverCallbacks();

    // 5. Update, after the Starts of everything woken since the last pending-Start point.
    time.phase = 5;
    RunPendingStarts();
    RunWalk(kUpdateWalk);

    // 6. Routines and delayed calls see this frame's Update results.
    time.phase = 6;
    ResumeFrameWaits();
    FireInvocations();

    // 7. Tweens, animators and particles move what Update decided.
    time.phase = 7;
    RunHook(FrameHook::Tweens);
    RunHook(FrameHook::Animators);
    RunHook(FrameHook::Particles);

    // 8. LateUpdate sees everything moved (cameras follow here).
    time.phase = 8;
    RunWalk(kLateWalk);
    RunHook(FrameHook::LateTweens);

    // 9. Draw the settled frame.
    time.phase = 9;
    RunHook(FrameHook::Draw);

    // 10. End-of-frame routines, then removals last: anything destroyed during the frame was
    // expected to live until now.
    time.phase = 10;
    ResumeEndOfFrameWaits();
    ProcessRemovals();
    time.phase = 0;
}

void Core::DeliverCallbacks() {
    for (auto& entry : callbacks.TakeDue(time.frame, time.unscaledTime))
        Guard(entry.source, [&] { entry.callback(); });
}

void Core::Teardown() {
    callbacks.Clear();  // no frame is left to deliver them in
    // Everything goes the way a removal goes, kept scene included, so OnDestroy runs.
    // A callback may make an object in a scene already emptied: go round until all are empty.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (auto& s : scenes) {
            s->unloading = true;
            any = any || !s->roots.empty();
            RemoveRoots(*s);
        }
        if (!any) break;
    }
    graveyard.clear();
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i].used) Kill({i, slots[i].generation});
    scenes.clear();
    for (auto& walk : walks) walk.clear();
    invocations.clear();
}

}  // namespace detail
}  // namespace engine
