#include "game/core/utility/waiters.h"

#include "engine/core/time.h"
#include "engine/math/scalar.h"

namespace Waiters {

namespace {

void StopOn(const engine::Ref<engine::Behaviour>& owner, engine::RoutineHandle& routine) {
    if (engine::Behaviour* o = owner.get()) o->StopRoutine(routine);
}

// How far one step of `seconds` takes t toward 1. A lerp without a positive duration is done in
// one step: a negative step would run the value away from the target for ever.
float Progress(float seconds, float duration) {
    return duration > 0 ? seconds / duration : 1.0f;
}

}  // namespace

void Waiter::Kill() {
    StopOn(owner, current);
}

Lerper& Lerper::SetUpdate(UpdateModes newMode) {
    mode = newMode;
    return *this;
}

void Lerper::Kill() {
    StopOn(owner, current);
}

std::shared_ptr<Waiter> Wait(engine::Behaviour& owner, float delay, std::function<void()> callback) {
    auto waiter = std::make_shared<Waiter>();
    waiter->owner = &owner;
    waiter->current = owner.StartRoutine([delay, callback = std::move(callback)]() -> engine::Routine {
        co_await engine::Seconds(delay);
        if (callback) callback();
    });
    return waiter;
}

std::shared_ptr<Waiter> WaitFor(engine::Behaviour& owner, Getter<bool> condition,
                                std::function<void()> callback) {
    auto waiter = std::make_shared<Waiter>();
    waiter->owner = &owner;
    waiter->current = owner.StartRoutine(
        [condition = std::move(condition), callback = std::move(callback)]() -> engine::Routine {
            while (!condition()) co_await engine::FixedUpdate();
            if (callback) callback();
        });
    return waiter;
}

std::shared_ptr<Lerper> Lerp(engine::Behaviour& owner, Getter<float> getter,
                             std::function<void(float)> setter, float target, float duration) {
    auto lerper = std::make_shared<Lerper>();
    lerper->owner = &owner;
    lerper->getter = std::move(getter);
    lerper->setter = std::move(setter);
    lerper->target = target;
    lerper->duration = duration;
    // Shared with the caller: a SetUpdate after this returns reaches the running steps, and the
    // caller may drop its handle.
    lerper->current = owner.StartRoutine([lerper]() -> engine::Routine {
        const float start = lerper->getter();
        float t = 0;
        do {
            // The mode is read at the top of each step: SetUpdate acts from the next step on.
            switch (lerper->mode) {
                case UpdateModes::FixedStep:
                    co_await engine::FixedUpdate();
                    t = engine::MoveTowards(t, 1.0f,
                                            Progress(engine::Time::fixedDeltaTime(), lerper->duration));
                    break;
                case UpdateModes::PerFrame: {
                    const float frame = engine::Time::deltaTime();
                    t = engine::MoveTowards(t, 1.0f, Progress(frame, lerper->duration));
                    co_await engine::Seconds(frame);
                    break;
                }
                case UpdateModes::Realtime: {
                    const float step = engine::Time::fixedDeltaTime();
                    t = engine::MoveTowards(t, 1.0f, Progress(step, lerper->duration));
                    co_await engine::SecondsRealtime(step);
                    break;
                }
            }
            lerper->setter(t >= 1.0f ? lerper->target : start + (lerper->target - start) * t);
        } while (t < 1.0f);
    });
    return lerper;
}

}  // namespace Waiters
