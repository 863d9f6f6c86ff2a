#pragma once

#include <functional>

#include "engine/assets/data_event.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "game/ui/tweens/easing.h"

namespace Orvik::Tweens {

// A scene component that moves one property of its target between a begin and an end state.
// Designers bind its passes to events; it runs its own per-frame step while switched on.
class TweenBase : public engine::Behaviour {
public:
    TweenBase();

    void Reflect(engine::Fields& f);

    void SetEndState() { SetEndState(delay, duration); }
    void SetEndState(float newDelay, float newDuration);
    void SetBeginState() { SetBeginState(delay, duration); }
    void SetBeginState(float newDelay, float newDuration);
    void SetBeginStateImmediately();
    void SetEndStateImmediately();
    // Halts the tween where it is, keeping its time, direction and delay.
    void Stop() { SetEnabled(false); }
    // Switches a stopped tween on again from where it halted; a tween at rest in either state
    // stays there (switching it on would report its arrival a second time).
    void Resume();
    void SubscribeToEditorUpdates() {}
    void UnsubscribeFromEditorUpdates() {}

    virtual bool IsInBeginState() const;
    virtual bool IsInEndState() const;
    virtual void UpdateTweenWithFactor(float /*factor*/) {}

    float PassLength() const { return duration * durationScale; }

    void Awake() override;
    void Update() override;

    std::function<void()> OnCompleteAction;
    float duration = 0;
    float durationScale = 1;
    float delay = 0;
    EasingMethod easingMethod = EasingMethod::None;
    EasingType easingType = EasingType::Step;
    engine::AnimationCurve curve;
    LoopType looping = LoopType::None;
    engine::AnimationCurve beginStateCurve;
    engine::AnimationCurve endStateCurve;
    bool ignoreTimeScale = false;
    engine::DataEvent<> OnEndStateSet;
    engine::DataEvent<> OnBeginStateSet;
    engine::DataEvent<> OnEndStateSetStarted;
    engine::DataEvent<> OnBeginStateSetStarted;

    float tweenFactor = 0;
    float currentTime = 0;
    float currentDelay = 0;
    float timeStepMultiplier = 0;
    float selectedDelay = 0;
    const engine::AnimationCurve* currentCurve = nullptr;

protected:
    // A kind takes the matching component of its own object when its target field is empty.
    virtual void TakeOwnTarget() {}
    // The base creation step: a tween switched on in the scene shows its begin state and then
    // plays to its end by itself.
    void Create();
    float GetTweenFactor(float t) const;
    template <class T>
    void TakeOwn(engine::Ref<T>& target) {
        if (!target) target = GetComponent<T>();
    }

private:
    void PickCurve(bool towardsEnd);
};

}  // namespace Orvik::Tweens
