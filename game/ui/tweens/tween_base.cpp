/*
 * Runs a pass as a clock that counts up to PassLength towards the end state or down to 0 towards
 * the begin state, with timeStepMultiplier as its direction. The Set calls place the clock and
 * switch the component on or off. While it is on, Update waits out the delay, moves the clock,
 * eases the relative time and hands the factor to UpdateTweenWithFactor, which a derived kind
 * overrides to move its property. On arrival it switches itself off, then loops or reports.
 */
#include "game/ui/tweens/tween_base.h"

#include <limits>

#include "engine/core/time.h"

namespace Orvik::Tweens {

TweenBase::TweenBase()
    : curve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)),
      beginStateCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)),
      endStateCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1)) {}

void TweenBase::Reflect(engine::Fields& f) {
    f("duration", duration);
    f("durationScale", durationScale);
    f("delay", delay);
    f("easingMethod", easingMethod);
    f("easingType", easingType);
    f("curve", curve);
    f("looping", looping);
    f("beginStateCurve", beginStateCurve);
    f("endStateCurve", endStateCurve);
    f("ignoreTimeScale", ignoreTimeScale);
    f("OnEndStateSet", OnEndStateSet);
    f("OnBeginStateSet", OnBeginStateSet);
    f("OnEndStateSetStarted", OnEndStateSetStarted);
    f("OnBeginStateSetStarted", OnBeginStateSetStarted);
    // The name is overloaded, so the cast picks the version without arguments.
    f.Method("SetEndState", static_cast<void (TweenBase::*)()>(&TweenBase::SetEndState));
    f.Method("SetBeginState", static_cast<void (TweenBase::*)()>(&TweenBase::SetBeginState));
    f.Method("SetEndStateImmediately", &TweenBase::SetEndStateImmediately);
    f.Method("SetBeginStateImmediately", &TweenBase::SetBeginStateImmediately);
    f.Method("Stop", &TweenBase::Stop);
    f.Method("Resume", &TweenBase::Resume);
}

void TweenBase::PickCurve(bool towardsEnd) {
    // With the other easing methods currentCurve keeps its old value, which GetTweenFactor then
    // does not read.
    if (easingMethod == EasingMethod::DoubleCurve)
        currentCurve = towardsEnd ? &endStateCurve : &beginStateCurve;
    if (easingMethod == EasingMethod::Curve) currentCurve = &curve;
}

void TweenBase::SetEndState(float newDelay, float newDuration) {
    // The new duration overwrites the field, so later loops keep it. The new delay holds for this
    // pass only: a loop restarts with the delay field.
    duration = newDuration;
    selectedDelay = newDelay;
    tweenFactor = 0;
    SetEnabled(true);
    currentTime = 0;
    currentDelay = 0;
    timeStepMultiplier = 1;
    OnEndStateSetStarted.Invoke();
    PickCurve(true);
}

void TweenBase::SetBeginState(float newDelay, float newDuration) {
    duration = newDuration;
    selectedDelay = newDelay;
    tweenFactor = 1;
    SetEnabled(true);
    currentDelay = 0;
    timeStepMultiplier = -1;
    // Must come after the duration is stored, as the clock starts at the full length: duration 2
    // with scale 0.5 starts at 1.
    currentTime = PassLength();
    OnBeginStateSetStarted.Invoke();
    PickCurve(false);
}

void TweenBase::SetBeginStateImmediately() {
    PickCurve(false);
    timeStepMultiplier = -1;
    tweenFactor = 0;
    currentTime = 0;
    // The target gets a plain 0 without easing. Only the started event follows, not
    // OnBeginStateSet or OnCompleteAction.
    UpdateTweenWithFactor(0);
    SetEnabled(false);
    OnBeginStateSetStarted.Invoke();
}

void TweenBase::SetEndStateImmediately() {
    PickCurve(true);
    timeStepMultiplier = 1;
    tweenFactor = 1;
    currentTime = PassLength();
    UpdateTweenWithFactor(1);
    SetEnabled(false);
    OnEndStateSetStarted.Invoke();
}

void TweenBase::Resume() {
    if (enabled() || IsInBeginState() || IsInEndState()) return;
    SetEnabled(true);
}

bool TweenBase::IsInBeginState() const {
    const float length = PassLength();
    const float relative = length != 0 ? currentTime / length : 0;
    // A tween that was never started has direction 0 and time 0, so while off it counts as being
    // in the begin state and Resume leaves it alone.
    return !enabled() && timeStepMultiplier <= 0 && relative <= std::numeric_limits<float>::denorm_min();
}

bool TweenBase::IsInEndState() const {
    const float length = PassLength();
    const float relative = length != 0 ? currentTime / length : 0;
    return !enabled() && timeStepMultiplier >= 0 && relative >= 1;
}

void TweenBase::Create() {
    if (!enabled()) return;
    // This switches the tween off, so SetEndState has to come second to switch it on again. Both
    // started events are raised.
    SetBeginStateImmediately();
    SetEndState(delay, duration);
}

void TweenBase::Awake() {
    Create();
    TakeOwnTarget();
}

float TweenBase::GetTweenFactor(float t) const {
    switch (easingMethod) {
        case EasingMethod::None:
            return t;
        case EasingMethod::EaseIn:
            return Easing::EaseIn(t, easingType);
        case EasingMethod::EaseOut:
            return Easing::EaseOut(t, easingType);
        case EasingMethod::EaseInOut:
            return Easing::EaseInOut(t, easingType);
        case EasingMethod::Curve:
        case EasingMethod::DoubleCurve:
            // Without a chosen curve, or with one that has no keys, progress stays linear.
            return currentCurve && currentCurve->length() > 0 ? currentCurve->Evaluate(t) : t;
    }
    return t;
}

void TweenBase::Update() {
    const float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    currentDelay += dt;
    // The frame that reaches the delay moves the clock by its whole step: with delay 0.1 and steps
    // of 0.04, the third frame moves it by 0.04.
    if (currentDelay < selectedDelay) return;
    currentTime += dt * timeStepMultiplier;
    const float length = PassLength();
    if (timeStepMultiplier > 0 && currentTime > length) {
        tweenFactor = GetTweenFactor(1);
        // Switching off comes before the callbacks and the loop, so that a pass started by them
        // stays switched on.
        SetEnabled(false);
        currentTime = length;
        if (OnCompleteAction) OnCompleteAction();
        // A restart also resets tweenFactor: PingPong leaves 1, while Loop leaves 0, so this frame
        // already shows the begin state. A looping tween does not raise OnEndStateSet.
        if (looping == LoopType::PingPong)
            SetBeginState(delay, duration);
        else if (looping == LoopType::Loop)
            SetEndState(delay, duration);
        else
            OnEndStateSet.Invoke();
    } else if (timeStepMultiplier < 0 && currentTime < 0) {
        tweenFactor = GetTweenFactor(0);
        SetEnabled(false);
        currentTime = 0;
        if (OnCompleteAction) OnCompleteAction();
        if (looping == LoopType::PingPong)
            SetEndState(delay, duration);
        else if (looping == LoopType::Loop)
            SetBeginState(delay, duration);
        else
            OnBeginStateSet.Invoke();
    } else {
        tweenFactor = GetTweenFactor(length != 0 ? currentTime / length : 0);
    }
    // The arrival callbacks above run before the target receives this frame's factor.
    UpdateTweenWithFactor(tweenFactor);
}

}  // namespace Orvik::Tweens
