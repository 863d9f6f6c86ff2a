#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

// Names a started routine. Carries a generation: a handle to a routine that has ended, or was
// reused, names nothing and stopping through it does nothing.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    // True while the routine it names is running or waiting.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

// A group of routines started on a behaviour on someone else's account (a flow graph): they are
// held while the group is paused and end when it stops.
class RoutineGroup {
public:
    RoutineGroup() = default;
    RoutineGroup(const RoutineGroup&) = delete;
    RoutineGroup& operator=(const RoutineGroup&) = delete;
    ~RoutineGroup();

    bool paused() const { return paused_; }
    // While paused, no routine of the group resumes and its timed waits do not run down.
    void SetPaused(bool paused) { paused_ = paused; }
    // Ends every routine of the group (running steps reach their next wait first).
    void StopAll();

private:
    bool paused_ = false;
};

namespace detail {

class Core;

struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
};

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    FixedUpdate,
    EndOfFrame,
    Until,
    While,
    Routine,
    Ready
};

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
    RoutineHandle awaited;
};
// A wait with nothing to test at its start (next frame, seconds, fixed step, end of frame): the
// step that begins it leaves it here and the core queues it once the step is back, so such a
// wait costs no call into the core.
struct PostedWait {
    std::coroutine_handle<> at;
    double seconds = 0;
    WaitKind kind = WaitKind::None;
};
// What a routine's waits reach of the core that runs it.
struct RoutineContext {
    Core* core = nullptr;
    PostedWait posted;
};
inline Core* CoreOf(const RoutineContext* context) {
    return context ? context->core : nullptr;
}

inline WaitSpec MakeWait(WaitKind kind, double seconds = 0, std::function<bool()> predicate = {}) {
    WaitSpec s;
    s.kind = kind;
    s.seconds = seconds;
    s.predicate = std::move(predicate);
    return s;
}

// Suspends the routine at `resumePoint` for the wait and returns true, or returns false when the
// wait is already over (a satisfied Until or While, an awaited routine that is not running) and
// the routine goes on at once. A routine asked to stop always ends there instead.
// The predicate is moved out of `request` only when the routine goes on waiting.
bool BeginWait(Core* core, RoutineId id, std::coroutine_handle<> resumePoint, WaitSpec& request);
// True, with the routine set to end at `at`, when it has been asked to stop; false otherwise.
bool EndsAt(Core* core, RoutineId id, std::coroutine_handle<> at) noexcept;

}  // namespace detail

// The return type of a timed routine: `engine::Routine Foo() { co_await engine::NextFrame(); }`.
// It does nothing until started (Behaviour::StartRoutine) or awaited by a running routine, which
// then runs it as part of itself, synchronously up to its first wait.
class Routine {
public:
    struct promise_type {
        detail::RoutineId record;
        detail::RoutineContext* context = nullptr;  // of the core running it
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                // An awaiting routine asked to stop meanwhile ends here instead of going on.
                if (c && !detail::EndsAt(detail::CoreOf(h.promise().context), h.promise().record, c))
                    return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    struct ChildAwaiter {
        Handle child;
        // Decided in await_suspend, which knows the awaiting routine and whether it must stop.
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            // A routine asked to stop ends here; what it would have run never starts.
            if (detail::EndsAt(detail::CoreOf(parent.promise().context), parent.promise().record, parent))
                return std::noop_coroutine();
            if (!child || child.done()) return parent;
            child.promise().record = parent.promise().record;
            child.promise().context = parent.promise().context;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    // Runs this routine as part of the awaiting one, under the same owner.
    ChildAwaiter operator co_await() && { return ChildAwaiter{h_}; }
    ChildAwaiter operator co_await() & { return ChildAwaiter{h_}; }

private:
    Handle h_;
};

namespace detail {
// A condition or another routine to wait for: tested as the wait begins.
struct WaitAwaiter {
    WaitSpec request;
    // Decided in await_suspend, which knows the routine: one asked to stop must end at the wait
    // even when the wait is already over.
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        return BeginWait(CoreOf(h.promise().context), h.promise().record, h, request);
    }
    void await_resume() const noexcept {}
};

// A wait with nothing to test at its start. Small and free of a condition, as it lives in the
// routine's frame and is made at every wait.
struct SimpleWaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        auto& promise = h.promise();
        if (promise.context) {
            promise.context->posted = {h, seconds, kind};
            return true;
        }
        WaitSpec request = MakeWait(kind, seconds);
        return BeginWait(nullptr, promise.record, h, request);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in phase 6 of the next frame, whatever phase the wait began in.
inline detail::SimpleWaitAwaiter NextFrame() {
    return {detail::WaitKind::NextFrame};
}
// Resumes in phase 6 of the first later frame whose scaled time reached the start plus `s`
// (1e-6 s tolerance). Never ends at a time scale of 0. s <= 0 resumes next frame.
inline detail::SimpleWaitAwaiter Seconds(double s) {
    return {detail::WaitKind::Seconds, s};
}
// As Seconds, on unscaled time.
inline detail::SimpleWaitAwaiter SecondsRealtime(double s) {
    return {detail::WaitKind::SecondsRealtime, s};
}
// Resumes after the next fixed step that begins after the wait. Inside a behaviour, call it
// qualified (engine::FixedUpdate()) or as WaitForFixedUpdate().
inline detail::SimpleWaitAwaiter FixedUpdate() {
    return {detail::WaitKind::FixedUpdate};
}
inline detail::SimpleWaitAwaiter WaitForFixedUpdate() {
    return FixedUpdate();
}
// Phase 10 of this frame when begun before phase 10, otherwise of the next frame.
inline detail::SimpleWaitAwaiter EndOfFrame() {
    return {detail::WaitKind::EndOfFrame};
}
// Tested at once, then in phase 6 of each later frame.
inline detail::WaitAwaiter Until(std::function<bool()> p) {
    return {detail::MakeWait(detail::WaitKind::Until, 0, std::move(p))};
}
inline detail::WaitAwaiter While(std::function<bool()> p) {
    return {detail::MakeWait(detail::WaitKind::While, 0, std::move(p))};
}

// Waits for a routine started on another owner; goes on in the step in which it ends. A stopped
// routine never ends this wait.
inline detail::WaitAwaiter operator co_await(RoutineHandle h) {
    detail::WaitSpec s;
    s.kind = detail::WaitKind::Routine;
    s.awaited = h;
    return {std::move(s)};
}

namespace detail {
// Starts a routine on an owner (and optionally a group). Used by Behaviour and the flow graph.
RoutineHandle StartRoutine(Behaviour& owner, Routine routine, RoutineGroup* group,
                           std::shared_ptr<void> keep);
void StopRoutine(RoutineHandle handle);
void StopRoutinesOf(Behaviour& owner);
}  // namespace detail

}  // namespace engine
