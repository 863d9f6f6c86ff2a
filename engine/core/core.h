#pragma once

// The world behind the public engine API: scenes, wake order, removals, routines, delayed calls
// and the frame clock. Engine modules may include it; game code never does.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine::detail {

struct TimeState {
    double unscaledDelta = 1.0 / 60.0;
    double delta = 1.0 / 60.0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedDelta = 0.02;
    double fixedAccumulator = 0;
    double timeScale = 1;
    double maximumDelta = 1.0 / 3.0;
    int64_t frame = 0;
    int64_t fixedStep = 0;
    bool inFixedStep = false;
    int phase = 0;  // the phase of the frame now running, 0 between frames
    double frameTime = 1.0 / 60.0;
    std::function<double()> clock;
};

struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool unloading = false;
};

// What resuming a routine reads, one cache line per routine index so the per-frame passes walk a
// compact array; the rest of the routine's state lives in its RoutineRecord at the same index.
struct alignas(64) RoutineSlot {
    std::coroutine_handle<> resumePoint;
    std::coroutine_handle<Routine::promise_type> root;
    RoutineGroup* group = nullptr;
    double waitTarget = 0;
    int64_t waitMark = 0;  // the frame the wait began in; the fixed step for a fixed-step wait
    // The owner as a Ref holds it, without the pointer (the record has it).
    uint32_t ownerSlot = 0;
    uint32_t ownerGeneration = 0;
    uint32_t generation = 1;
    int running = 0;
    WaitKind wait = WaitKind::None;
    bool used = false;
    bool stopRequested = false;
    bool holdsPredicate = false;  // the record's predicate belongs to the last wait begun

    bool OwnerAlive() const { return g_slots[ownerSlot].generation == ownerGeneration; }
};
static_assert(sizeof(RoutineSlot) == 64);

struct RoutineRecord {
    Behaviour* owner = nullptr;  // only while the slot's owner is alive
    std::string ownerType;
    std::shared_ptr<void> keep;
    std::function<bool()> predicate;
    std::vector<RoutineId> waiters;
};

struct Invocation {
    Ref<Behaviour> target;
    std::string method;
    double at = 0;
    double repeat = -1;
};

class Core {
public:
    Core();
    ~Core();

    static Core& Get();

    // Frame.
    TimeState time;
    // A deque: a hook may add another to its own list while it runs.
    std::array<std::deque<std::function<void()>>, static_cast<size_t>(FrameHook::Count)> hooks;
    void RunHook(FrameHook hook);
    void Step();
    void Teardown();

    // Outside callbacks, one queue for every source (phase 4).
    CallbackQueueState callbacks;
    void DeliverCallbacks();

    // Objects.
    // One walk per frame callback (fixed, update, late), in wake order, of the components that
    // may override it. Removed entries read null until the end of the frame compacts the walks.
    enum Walk { kFixedWalk, kUpdateWalk, kLateWalk, kWalkCount };
    std::array<std::vector<Component*>, kWalkCount> walks;
    bool walksChanged = false;
    void JoinWalks(Component& c);
    void LeaveWalks(Component& c);
    void RunWalk(Walk walk);
    template <int W>
    void RunWalkOf();
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> startSpare;  // the last pass's queue, emptied, for its capacity
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<Ref<Object>> removalQueue;
    std::vector<Ref<Object>> removalSpare;  // the last frame's queue, emptied, for its capacity
    std::vector<Component*> removalCalls;   // components whose removal callbacks are due
    uint64_t attached = 0;                  // objects put under a parent or a scene, ever
    struct DelayedRemoval {
        Ref<Object> object;
        double at;
    };
    std::vector<DelayedRemoval> delayedRemovals;
    int buildDepth = 0;
    std::vector<Ref<GameObject>> builtObjects;

    GameObject* CreateObject(std::string name, Transform* parent);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c);
    void WakeTree(GameObject& go);
    void UpdateEnabled(Component& c);
    void OnActiveChanged(GameObject& go);
    void RunPendingStarts();
    void RequestRemoval(Object* object, float delay);
    void RemoveNow(Object* object);
    static Component* AsComponent(Object& o);
    static Behaviour* AsBehaviour(Component& c);
    // Removes the scene's roots, and what callbacks add to it meanwhile, until it holds none.
    void RemoveRoots(SceneData& scene);
    void ProcessRemovals();
    void CompactFrameList();
    std::unique_ptr<GameObject> Detach(GameObject& go);
    // Removals inside a batch leave their sibling lists in one pass per list at its end, so
    // removing many siblings costs no more than walking them once.
    int removalBatch = 0;
    struct PendingDetach {
        std::vector<std::unique_ptr<GameObject>>* list;
        GameObject* object;
    };
    std::vector<PendingDetach> pendingDetach;  // in the order the objects were removed
    void DetachLater(GameObject& go);
    void FlushDetached();
    void AttachTo(std::unique_ptr<GameObject> go, Transform* parent, int sceneHandle);
    void RecomputeActive(GameObject& go, bool parentActive);

    // Scenes.
    std::vector<std::unique_ptr<SceneData>> scenes;  // load order; the kept scene first
    int nextSceneHandle = 1;
    int activeScene = 0;
    int keptScene = 0;
    int buildScene = 0;  // the scene whose builder is running
    struct SceneRequest {
        std::string name;
        LoadSceneMode mode;
        bool unload;
    };
    std::vector<SceneRequest> sceneRequests;
    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Source source;
    std::function<bool(const std::string&)> sourceHas;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    SceneData* FindScene(int handle);
    SceneData* FindScene(const std::string& name);
    // The first loaded scene that is neither kept nor unloading; 0 when there is none.
    int SurvivingScene() const;
    int NewScene(const std::string& name);
    void CompleteSceneRequests();
    void UnloadScene(int handle);
    void LoadSceneNow(const std::string& name, LoadSceneMode mode);

    // Routines.
    RoutineContext routineContext{this, {}};
    std::vector<RoutineSlot> slots;
    // A deque: a predicate running from its record may start routines.
    std::deque<RoutineRecord> routines;
    std::vector<uint32_t> freeRoutines;
    std::vector<RoutineId> frameWaits;  // phase 6: next frame, seconds, conditions, ready
    std::vector<RoutineId> fixedWaits;
    std::vector<RoutineId> endOfFrameWaits;
    std::vector<RoutineId> spareWaits;  // a wait list's last buffer, reused by the next pass
    // The slot of a running or waiting routine, or null. Slots move when routines start: fetch
    // it again after anything that may run game code.
    RoutineSlot* Live(RoutineId id) {
        if (id.index >= slots.size()) return nullptr;
        RoutineSlot& s = slots[id.index];
        return s.used && s.generation == id.generation ? &s : nullptr;
    }
    RoutineHandle Start(Behaviour& owner, Routine routine, RoutineGroup* group, std::shared_ptr<void> keep);
    void Resume(RoutineId id);
    void Stop(RoutineId id);
    void Kill(RoutineId id);
    void Finish(RoutineId id);
    bool BeginWait(RoutineId id, std::coroutine_handle<> at, WaitSpec& request);
    void ResumeFrameWaits();
    void ResumeFixedWaits();
    void ResumeEndOfFrameWaits();
    void StopGroup(RoutineGroup* group);
    void StopOwner(Behaviour& owner);

    // Delayed calls.
    std::vector<Invocation> invocations;
    void FireInvocations();
};

// Deferred waking for builds (scenes, templates): objects made inside wake when the outermost
// scope ends, in the order they were made.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine::detail
