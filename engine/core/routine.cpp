#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/core.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    Application* app = Application::Current();
    if (!app || generation == 0) return false;
    return app->core().Record({index, generation}) != nullptr;
}

RoutineGroup::~RoutineGroup() {
    if (Application::Current()) StopAll();
}

void RoutineGroup::StopAll() {
    detail::Core::Get().StopGroup(this);
}

namespace detail {

bool BeginWait(RoutineId id, std::coroutine_handle<> resumePoint, WaitSpec request) {
    return Core::Get().BeginWait(id, resumePoint, std::move(request));
}

bool EndsAt(RoutineId id, std::coroutine_handle<> at) noexcept {
    Application* app = Application::Current();
    RoutineRecord* r = app ? app->core().Record(id) : nullptr;
    if (!r || !r->stopRequested) return false;
    r->resumePoint = at;  // Resume ends it once the step is back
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

RoutineRecord* Core::Record(RoutineId id) {
    if (id.index >= routines.size()) return nullptr;
    RoutineRecord& r = routines[id.index];
    return r.used && r.generation == id.generation ? &r : nullptr;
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
        index = static_cast<uint32_t>(routines.size());
        routines.emplace_back();
    }
    RoutineRecord& r = routines[index];
    r.used = true;
    r.root = routine.Release();
    r.resumePoint = r.root;
    r.owner = Ref<Behaviour>(&owner);
    ++owner.routines_;
    r.ownerType = owner.TypeName();
    r.group = group;
    r.keep = std::move(keep);
    r.wait = {};
    r.running = 0;
    r.stopRequested = false;
    r.waiters.clear();
    RoutineId id{index, r.generation};
    r.root.promise().record = id;
    Resume(id);
    return {id.index, id.generation};
}

void Core::Resume(RoutineId id) {
    RoutineRecord* r = Record(id);
    if (!r) return;
    // An owner gone without stopping it must not see its routine step on.
    if (!r->owner) {
        Kill(id);
        return;
    }
    r->wait.kind = WaitKind::None;
    ++r->running;
    auto point = r->resumePoint;
    point.resume();
    r = Record(id);  // the deque keeps addresses, but the record may have been freed
    if (!r) return;
    --r->running;
    if (r->root.done()) {
        if (auto error = r->root.promise().error) {
            ReportFailure(r->ownerType, error);
            Kill(id);  // ends as if stopped: whoever awaits it keeps waiting
            return;
        }
        Finish(id);
        return;
    }
    if (r->stopRequested && r->running == 0) Kill(id);
}

bool Core::BeginWait(RoutineId id, std::coroutine_handle<> at, WaitSpec request) {
    if (EndsAt(id, at)) return true;  // ends here instead of waiting; Resume kills it after the step
    RoutineRecord* r = Record(id);
    if (!r) return true;
    bool over = false;
    if (request.kind == WaitKind::Until) over = request.predicate();
    if (request.kind == WaitKind::While) over = !request.predicate();
    if (request.kind == WaitKind::Routine) over = !request.awaited.IsRunning();
    // The predicate may have stopped it.
    if (over) return EndsAt(id, at);
    r = Record(id);
    if (!r) return true;
    r->resumePoint = at;
    r->waitFrame = time.frame;
    r->waitFixedStep = time.fixedStep;
    switch (request.kind) {
        case WaitKind::Seconds:
            r->waitTarget = time.time + request.seconds;
            break;
        case WaitKind::SecondsRealtime:
            r->waitTarget = time.unscaledTime + request.seconds;
            break;
        default:
            break;
    }
    r->wait = std::move(request);
    switch (r->wait.kind) {
        case WaitKind::FixedUpdate:
            fixedWaits.push_back(id);
            break;
        case WaitKind::EndOfFrame:
            endOfFrameWaits.push_back(id);
            break;
        case WaitKind::Routine:
            if (RoutineRecord* target = Record({r->wait.awaited.index, r->wait.awaited.generation}))
                target->waiters.push_back(id);
            break;
        default:
            frameWaits.push_back(id);
            break;
    }
    return true;
}

void Core::Stop(RoutineId id) {
    RoutineRecord* r = Record(id);
    if (!r) return;
    if (r->running > 0) {
        r->stopRequested = true;  // the running step reaches its next wait, then the routine ends
        return;
    }
    Kill(id);
}

void Core::Kill(RoutineId id) {
    RoutineRecord* r = Record(id);
    if (!r) return;
    auto root = r->root;
    auto keep = std::move(r->keep);
    r->used = false;
    ++r->generation;
    r->root = {};
    r->resumePoint = {};
    if (Behaviour* owner = r->owner.get()) --owner->routines_;
    r->owner.Reset();
    r->group = nullptr;
    r->wait = {};
    r->waiters.clear();
    freeRoutines.push_back(id.index);
    // The frame goes last: destructors of its locals may start or stop routines.
    if (root) root.destroy();
}

void Core::Finish(RoutineId id) {
    RoutineRecord* r = Record(id);
    if (!r) return;
    auto waiters = std::move(r->waiters);
    Kill(id);
    for (RoutineId w : waiters) {
        RoutineRecord* wr = Record(w);
        if (!wr || wr->wait.kind != WaitKind::Routine) continue;
        if (wr->group && wr->group->paused()) {
            wr->wait.kind = WaitKind::Ready;
            wr->waitFrame = time.frame - 1;
            frameWaits.push_back(w);
            continue;
        }
        Resume(w);
    }
}

void Core::ResumeFrameWaits() {
    auto pending = std::move(frameWaits);
    frameWaits.clear();
    std::vector<RoutineId> kept;
    for (RoutineId id : pending) {
        RoutineRecord* r = Record(id);
        if (!r) continue;
        const WaitKind kind = r->wait.kind;
        if (kind == WaitKind::None || kind == WaitKind::FixedUpdate || kind == WaitKind::EndOfFrame ||
            kind == WaitKind::Routine)
            continue;  // re-queued elsewhere since
        if (r->group && r->group->paused()) {
            // A held wait does not run down. In double, as the clock counts: float frame times
            // would drift a frame late within a minute of pause.
            if (kind == WaitKind::Seconds) r->waitTarget += time.delta;
            if (kind == WaitKind::SecondsRealtime) r->waitTarget += time.unscaledDelta;
            kept.push_back(id);
            continue;
        }
        bool ready = false;
        if (time.frame > r->waitFrame) {
            switch (kind) {
                case WaitKind::NextFrame:
                case WaitKind::Ready:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = time.time >= r->waitTarget - 1e-6;
                    break;
                case WaitKind::SecondsRealtime:
                    ready = time.unscaledTime >= r->waitTarget - 1e-6;
                    break;
                case WaitKind::Until:
                case WaitKind::While: {
                    bool value = false;
                    if (!Guard(r->ownerType, [&] { value = r->wait.predicate(); })) {
                        Kill(id);
                        continue;
                    }
                    ready = kind == WaitKind::Until ? value : !value;
                    break;
                }
                default:
                    break;
            }
        }
        if (ready)
            Resume(id);
        else
            kept.push_back(id);
    }
    kept.insert(kept.end(), frameWaits.begin(), frameWaits.end());
    frameWaits = std::move(kept);
}

void Core::ResumeFixedWaits() {
    auto pending = std::move(fixedWaits);
    fixedWaits.clear();
    std::vector<RoutineId> kept;
    for (RoutineId id : pending) {
        RoutineRecord* r = Record(id);
        if (!r || r->wait.kind != WaitKind::FixedUpdate) continue;
        if ((r->group && r->group->paused()) || time.fixedStep <= r->waitFixedStep)
            kept.push_back(id);
        else
            Resume(id);
    }
    kept.insert(kept.end(), fixedWaits.begin(), fixedWaits.end());
    fixedWaits = std::move(kept);
}

void Core::ResumeEndOfFrameWaits() {
    auto pending = std::move(endOfFrameWaits);
    endOfFrameWaits.clear();
    std::vector<RoutineId> kept;
    for (RoutineId id : pending) {
        RoutineRecord* r = Record(id);
        if (!r || r->wait.kind != WaitKind::EndOfFrame) continue;
        if (r->group && r->group->paused())
            kept.push_back(id);
        else
            Resume(id);
    }
    kept.insert(kept.end(), endOfFrameWaits.begin(), endOfFrameWaits.end());
    endOfFrameWaits = std::move(kept);
}

void Core::StopGroup(RoutineGroup* group) {
    for (uint32_t i = 0; i < routines.size(); ++i) {
        RoutineRecord& r = routines[i];
        if (r.used && r.group == group) Stop({i, r.generation});
    }
}

void Core::StopOwner(Behaviour& owner) {
    if (owner.routines_ == 0) return;
    for (uint32_t i = 0; i < routines.size(); ++i) {
        RoutineRecord& r = routines[i];
        if (!r.used) continue;
        if (r.owner.get() == &owner) Stop({i, r.generation});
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
