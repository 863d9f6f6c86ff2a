#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/core.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    Application* app = Application::Current();
    if (!app || generation == 0) return false;
    return app->core().Live({index, generation}) != nullptr;
}

RoutineGroup::~RoutineGroup() {
    if (Application::Current()) StopAll();
}

void RoutineGroup::StopAll() {
    detail::Core::Get().StopGroup(this);
}

namespace detail {

bool BeginWait(Core* core, RoutineId id, std::coroutine_handle<> resumePoint, WaitSpec& request) {
    return (core ? *core : Core::Get()).BeginWait(id, resumePoint, request);
}

bool EndsAt(Core* core, RoutineId id, std::coroutine_handle<> at) noexcept {
    if (!core) {
        Application* app = Application::Current();
        if (!app) return false;
        core = &app->core();
    }
    RoutineSlot* s = core->Live(id);
    if (!s || !s->stopRequested) return false;
    s->resumePoint = at;  // Resume ends it once the step is back
    return true;
}

RoutineHandle StartRoutine(Behaviour& owner, Routine routine, RoutineGroup* group,
                           std::shared_ptr<void> keep) {
    return Core::Get().Start(owner, std::move(routine), group, std::move(keep));
}

void StopRoutine(RoutineHandle handle) {
    if (Application* app = Application::Current()) app->core().Stop({handle.index, handle.generation});
}

void StopRoutinesOf(Behaviour& owner) {
    Core::Get().StopOwner(owner);
}

RoutineHandle Core::Start(Behaviour& owner, Routine routine, RoutineGroup* group,
                          std::shared_ptr<void> keep) {
    if (!routine.valid()) return {};
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy() || !owner.IsAlive()) {
        Log::Error(owner.TypeName() + ": Coroutine couldn't be started because the game object '" +
                   (owner.gameObject() ? owner.gameObject()->name() : std::string()) + "' is inactive!");
        return {};
    }
    uint32_t index;
    if (!freeRoutines.empty()) {
        index = freeRoutines.back();
        freeRoutines.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        routines.emplace_back();
    }
    RoutineSlot& s = slots[index];
    s.used = true;
    s.root = routine.Release();
    s.resumePoint = s.root;
    s.ownerSlot = owner.slotIndex();
    s.ownerGeneration = owner.slotGeneration();
    ++owner.routines_;
    s.group = group;
    s.wait = WaitKind::None;
    s.running = 0;
    s.stopRequested = false;
    s.holdsPredicate = false;
    RoutineRecord& r = routines[index];
    r.owner = &owner;
    r.ownerType = owner.TypeName();
    r.keep = std::move(keep);
    r.predicate = nullptr;
    r.waiters.clear();
    RoutineId id{index, s.generation};
    s.root.promise().record = id;
    s.root.promise().context = &routineContext;
    Resume(id);
    return {id.index, id.generation};
}

namespace {
// For ids from the core's own lists and records: their index is in range, as slots never shrink,
// and a slot's generation moves on when its routine ends, so a matching one is in use.
[[gnu::always_inline]] inline RoutineSlot* LiveAt(Core& core, RoutineId id) {
    RoutineSlot& s = core.slots[id.index];
    return s.generation == id.generation ? &s : nullptr;
}

// Sets a begun wait's marks and queues it; the predicate, if any, is the caller's.
[[gnu::always_inline]] inline void QueueWait(Core& core, RoutineId id, RoutineSlot& s,
                                             std::coroutine_handle<> at, WaitKind kind, double seconds) {
    s.resumePoint = at;
    s.waitMark = kind == WaitKind::FixedUpdate ? core.time.fixedStep : core.time.frame;
    if (kind == WaitKind::Seconds) s.waitTarget = core.time.time + seconds;
    if (kind == WaitKind::SecondsRealtime) s.waitTarget = core.time.unscaledTime + seconds;
    s.wait = kind;
    if (kind == WaitKind::FixedUpdate)
        core.fixedWaits.push_back(id);
    else if (kind == WaitKind::EndOfFrame)
        core.endOfFrameWaits.push_back(id);
    else
        core.frameWaits.push_back(id);
}

// The last wait's predicate goes once a wait without one is queued; what it holds may start
// routines, so nothing may touch a slot after.
[[gnu::noinline]] void DropPredicate(Core& core, RoutineId id) {
    std::function<bool()> last = std::move(core.routines[id.index].predicate);
    core.routines[id.index].predicate = nullptr;
}

[[gnu::noinline]] void EndStep(Core& core, RoutineId id, RoutineSlot* s) {
    if (s->root.done()) {
        if (auto error = s->root.promise().error) {
            ReportFailure(core.routines[id.index].ownerType, error);
            core.Kill(id);  // ends as if stopped: whoever awaits it keeps waiting
            return;
        }
        core.Finish(id);
        return;
    }
    if (s->stopRequested && s->running == 0) core.Kill(id);
}

// What is left of a step that did not end waiting for the next frame: another posted wait, one
// that must drop the last condition or end the routine, a wait the core queued itself, the
// routine's end or its stop.
[[gnu::noinline]] void AfterStep(Core& core, RoutineId id, RoutineSlot* s, WaitKind posted) {
    const PostedWait& wait = core.routineContext.posted;
    if (posted != WaitKind::None) {
        if (!s->stopRequested) {
            QueueWait(core, id, *s, wait.at, posted, wait.seconds);
            if (s->holdsPredicate) {
                s->holdsPredicate = false;
                DropPredicate(core, id);
            }
            return;
        }
        s->resumePoint = wait.at;  // ends here instead of waiting
    }
    EndStep(core, id, s);
}

// Runs one step of a live routine (s: its slot) up to its next wait or its end.
[[gnu::always_inline]] inline void StepRoutine(Core& core, RoutineId id, RoutineSlot* s) {
    // An owner gone without stopping it must not see its routine step on.
    if (!s->OwnerAlive()) {
        core.Kill(id);
        return;
    }
    s->wait = WaitKind::None;
    ++s->running;
    s->resumePoint.resume();
    // Nothing runs between a posted wait and here: each resume takes the one its step left.
    PostedWait& posted = core.routineContext.posted;
    const WaitKind kind = posted.kind;
    posted.kind = WaitKind::None;
    s = LiveAt(core, id);  // the step may have started routines (slots move) or ended this one
    if (!s) return;
    --s->running;
    if (kind == WaitKind::NextFrame && !s->stopRequested && !s->holdsPredicate) {
        s->resumePoint = posted.at;  // the common wait, queued here
        s->waitMark = core.time.frame;
        s->wait = kind;
        core.frameWaits.push_back(id);
        return;
    }
    AfterStep(core, id, s, kind);
}
}  // namespace

void Core::Resume(RoutineId id) {
    if (RoutineSlot* s = Live(id)) StepRoutine(*this, id, s);
}

bool Core::BeginWait(RoutineId id, std::coroutine_handle<> at, WaitSpec& request) {
    RoutineSlot* s = Live(id);
    if (!s) return true;
    if (s->stopRequested) {
        s->resumePoint = at;  // ends here instead of waiting; Resume kills it after the step
        return true;
    }
    const WaitKind kind = request.kind;
    const bool predicate = kind == WaitKind::Until || kind == WaitKind::While;
    if (predicate || kind == WaitKind::Routine) {
        bool over = false;
        if (kind == WaitKind::Until) over = request.predicate();
        if (kind == WaitKind::While) over = !request.predicate();
        if (kind == WaitKind::Routine) over = !request.awaited.IsRunning();
        // The predicate may have stopped it.
        if (over) return EndsAt(this, id, at);
        s = Live(id);
        if (!s) return true;
    }
    // The last wait's predicate lives until the next wait begins; it goes once this one is
    // queued, as what it holds may start routines.
    std::function<bool()> last;
    if (predicate || s->holdsPredicate) {
        s->holdsPredicate = predicate;
        last = std::exchange(routines[id.index].predicate, std::move(request.predicate));
    }
    if (kind != WaitKind::Routine) {
        QueueWait(*this, id, *s, at, kind, request.seconds);
        return true;
    }
    s->resumePoint = at;
    s->waitMark = time.frame;
    s->wait = kind;
    if (Live({request.awaited.index, request.awaited.generation}))
        routines[request.awaited.index].waiters.push_back(id);
    return true;
}

void Core::Stop(RoutineId id) {
    RoutineSlot* s = Live(id);
    if (!s) return;
    if (s->running > 0) {
        s->stopRequested = true;  // the running step reaches its next wait, then the routine ends
        return;
    }
    Kill(id);
}

void Core::Kill(RoutineId id) {
    RoutineSlot* s = Live(id);
    if (!s) return;
    RoutineRecord& r = routines[id.index];
    auto root = s->root;
    auto keep = std::move(r.keep);
    s->used = false;
    ++s->generation;
    s->root = {};
    s->resumePoint = {};
    if (s->OwnerAlive()) --r.owner->routines_;
    r.owner = nullptr;
    s->group = nullptr;
    s->wait = WaitKind::None;
    s->holdsPredicate = false;
    r.predicate = nullptr;
    r.waiters.clear();
    freeRoutines.push_back(id.index);
    // The frame goes last: destructors of its locals may start or stop routines.
    if (root) root.destroy();
}

void Core::Finish(RoutineId id) {
    if (!Live(id)) return;
    auto waiters = std::move(routines[id.index].waiters);
    Kill(id);
    for (RoutineId w : waiters) {
        RoutineSlot* ws = Live(w);
        if (!ws || ws->wait != WaitKind::Routine) continue;
        if (ws->group && ws->group->paused()) {
            ws->wait = WaitKind::Ready;
            ws->waitMark = time.frame - 1;
            frameWaits.push_back(w);
            continue;
        }
        Resume(w);
    }
}

namespace {
// Takes a wait list for a pass: what the pass keeps is written back into the returned buffer,
// what begins meanwhile goes to the list.
std::vector<RoutineId> TakeWaits(std::vector<RoutineId>& list, std::vector<RoutineId>& spare) {
    std::vector<RoutineId> pending = std::move(list);
    list = std::move(spare);
    list.clear();
    return pending;
}
// Ends a pass: the kept ones first, then those begun during it, in order.
void EndPass(std::vector<RoutineId>& list, std::vector<RoutineId>& spare, std::vector<RoutineId>& pending,
             size_t kept) {
    if (kept == 0) {  // the usual pass: every wait ended, the list holds those begun since
        pending.clear();
        spare = std::move(pending);
        return;
    }
    pending.resize(kept);
    pending.insert(pending.end(), list.begin(), list.end());
    list.clear();
    spare = std::move(list);
    list = std::move(pending);
}
}  // namespace

void Core::ResumeFrameWaits() {
    std::vector<RoutineId> pending = TakeWaits(frameWaits, spareWaits);
    size_t kept = 0;
    for (const RoutineId id : pending) {  // writes only behind itself (kept <= i)
        RoutineSlot* s = LiveAt(*this, id);
        if (!s) continue;
        const WaitKind kind = s->wait;
        if (kind == WaitKind::NextFrame && !s->group && time.frame > s->waitMark) {
            StepRoutine(*this, id, s);  // the common wait, decided first
            continue;
        }
        if (kind == WaitKind::None || kind == WaitKind::FixedUpdate || kind == WaitKind::EndOfFrame ||
            kind == WaitKind::Routine)
            continue;  // re-queued elsewhere since
        if (s->group && s->group->paused()) {
            // A held wait does not run down. In double, as the clock counts: float frame times
            // would drift a frame late within a minute of pause.
            if (kind == WaitKind::Seconds) s->waitTarget += time.delta;
            if (kind == WaitKind::SecondsRealtime) s->waitTarget += time.unscaledDelta;
            pending[kept++] = id;
            continue;
        }
        bool ready = false;
        if (time.frame > s->waitMark) {
            switch (kind) {
                case WaitKind::NextFrame:
                case WaitKind::Ready:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = time.time >= s->waitTarget - 1e-6;
                    break;
                case WaitKind::SecondsRealtime:
                    ready = time.unscaledTime >= s->waitTarget - 1e-6;
                    break;
                case WaitKind::Until:
                case WaitKind::While: {
                    // Run from a local: the predicate may stop its own routine, which drops the
                    // record's copy.
                    RoutineRecord& r = routines[id.index];
                    auto predicate = std::move(r.predicate);
                    bool value = false;
                    const bool ok = Guard(r.ownerType, [&] { value = predicate(); });
                    s = LiveAt(*this, id);
                    if (s && s->holdsPredicate && !r.predicate) r.predicate = std::move(predicate);
                    if (!ok) {
                        Kill(id);
                        continue;
                    }
                    if (!s) continue;
                    ready = kind == WaitKind::Until ? value : !value;
                    break;
                }
                default:
                    break;
            }
        }
        if (ready)
            StepRoutine(*this, id, s);
        else
            pending[kept++] = id;
    }
    EndPass(frameWaits, spareWaits, pending, kept);
}

void Core::ResumeFixedWaits() {
    std::vector<RoutineId> pending = TakeWaits(fixedWaits, spareWaits);
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        const RoutineId id = pending[i];
        RoutineSlot* s = LiveAt(*this, id);
        if (!s || s->wait != WaitKind::FixedUpdate) continue;
        if ((s->group && s->group->paused()) || time.fixedStep <= s->waitMark)
            pending[kept++] = id;
        else
            StepRoutine(*this, id, s);
    }
    EndPass(fixedWaits, spareWaits, pending, kept);
}

void Core::ResumeEndOfFrameWaits() {
    std::vector<RoutineId> pending = TakeWaits(endOfFrameWaits, spareWaits);
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        const RoutineId id = pending[i];
        RoutineSlot* s = LiveAt(*this, id);
        if (!s || s->wait != WaitKind::EndOfFrame) continue;
        if (s->group && s->group->paused())
            pending[kept++] = id;
        else
            StepRoutine(*this, id, s);
    }
    EndPass(endOfFrameWaits, spareWaits, pending, kept);
}

void Core::StopGroup(RoutineGroup* group) {
    for (uint32_t i = 0; i < slots.size(); ++i) {
        RoutineSlot& s = slots[i];
        if (s.used && s.group == group) Stop({i, s.generation});
    }
}

void Core::StopOwner(Behaviour& owner) {
    if (owner.routines_ == 0) return;
    for (uint32_t i = 0; i < slots.size(); ++i) {
        RoutineSlot& s = slots[i];
        if (!s.used) continue;
        if (s.ownerSlot == owner.slotIndex() && s.OwnerAlive()) Stop({i, s.generation});
    }
}

void Core::FireInvocations() {
    const size_t count = invocations.size();
    for (size_t i = 0; i < count && i < invocations.size(); ++i) {
        Behaviour* target = invocations[i].target.get();
        if (!target || time.time < invocations[i].at - 1e-6) continue;
        std::string method = invocations[i].method;
        if (invocations[i].repeat > 0)
            invocations[i].at += invocations[i].repeat;
        else
            invocations[i].target.Reset();
        Guard(target->TypeName(), [&] { Methods::Call(*target, method); });
    }
    std::erase_if(invocations, [](const Invocation& inv) { return !inv.target; });
}

}  // namespace detail
}  // namespace engine
