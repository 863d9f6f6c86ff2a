#pragma once

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

// One-line ways for a component to act later: after a delay, once a condition holds, or by moving
// a value over a time. Each runs as a routine on the owner, so it ends without its callback when
// the owner is destroyed or deactivated. The returned object may be dropped: the routine keeps it.
namespace Waiters {

template <class T>
using Getter = std::function<T()>;

enum class UpdateModes : int { PerFrame = 0, FixedStep = 1, Realtime = 2 };
ENGINE_ENUM_NAMES(UpdateModes, PerFrame, FixedStep, Realtime)

class Waiter {
public:
    engine::Ref<engine::Behaviour> owner;
    engine::RoutineHandle current;

    // Stops the wait; its callback never runs. Nothing happens once the owner is gone.
    void Kill();
};

class Lerper {
public:
    engine::Ref<engine::Behaviour> owner;
    engine::RoutineHandle current;
    Getter<float> getter;
    std::function<void(float)> setter;
    float duration = 0;  // seconds
    float target = 0;
    UpdateModes mode = UpdateModes::FixedStep;

    // The mode of the following steps; the step already waiting keeps its own.
    Lerper& SetUpdate(UpdateModes mode);
    // Stops the lerp where the value stands. Nothing happens once the owner is gone.
    void Kill();
};

// Runs the callback (may be empty) after `delay` seconds of scaled time; a delay of 0 or less
// still waits for the next frame.
std::shared_ptr<Waiter> Wait(engine::Behaviour& owner, float delay, std::function<void()> callback);
// Runs the callback (may be empty) inside this call when the condition already holds, otherwise
// after the first fixed step at whose end it holds. No fixed steps run at a time scale of 0, so the
// condition is not tested again while the game is paused.
std::shared_ptr<Waiter> WaitFor(engine::Behaviour& owner, Getter<bool> condition,
                                std::function<void()> callback);
// Moves the value read once from `getter` to `target` over `duration` seconds, one setter call
// per step, the last one exactly `target`. Steps are fixed steps unless SetUpdate says otherwise.
std::shared_ptr<Lerper> Lerp(engine::Behaviour& owner, Getter<float> getter,
                             std::function<void(float)> setter, float target, float duration);

}  // namespace Waiters
