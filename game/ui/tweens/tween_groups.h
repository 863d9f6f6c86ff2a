#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_event.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/tweens/easing.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine

namespace Orvik::Tweens {

class TweenBase;

// Plays something to its end state (show) or its begin state (hide) as a whole.
class TweenGroupAbstract : public engine::Behaviour {
public:
    virtual engine::DataEvent<>& OnEndStateSetEvent() = 0;
    virtual engine::DataEvent<>& OnBeginStateSetEvent() = 0;
    virtual bool IsAnimationRunning() const = 0;
    virtual void SetIsAnimationRunning(bool running) = 0;
    virtual bool IsInBeginState() const = 0;
    virtual bool IsInEndState() const = 0;
    virtual void SetEndState(float delay) = 0;
    virtual void SetBeginState(float delay) = 0;
    virtual void SetBeginStateImmediately() = 0;
    virtual void SetEndStateImmediately() = 0;

    void Reflect(engine::Fields& f);
};

// Tweens started with staggered delays to show, played back mirrored to hide.
class TweenGroup : public TweenGroupAbstract {
public:
    struct TweenEntry {
        engine::Ref<TweenBase> tween;
        float delay = 0;
        // When hiding, the tween jumps back at once instead of playing backwards.
        bool isForwardOnlyTween = false;
        void Reflect(engine::Fields& f);
    };

    void Reflect(engine::Fields& f);

    const std::vector<TweenEntry>& Tweens() const { return tweens; }
    void SetTweens(std::vector<TweenEntry> entries) { tweens = std::move(entries); }
    // The longest entry delay plus its tween's duration, computed once; -100 for an empty group.
    float TotalDuration();
    float DurationScale() const { return durationScale; }
    void SetDurationScale(float scale);
    void SubscribeToEditorUpdates() {}
    void UnsubscribeFromEditorUpdates() {}

    engine::DataEvent<>& OnEndStateSetEvent() override { return OnEndStateSet; }
    engine::DataEvent<>& OnBeginStateSetEvent() override { return OnBeginStateSet; }
    bool IsAnimationRunning() const override { return isAnimationRunning; }
    void SetIsAnimationRunning(bool running) override { isAnimationRunning = running; }
    bool IsInBeginState() const override;
    bool IsInEndState() const override;
    void SetEndState(float delay) override;
    void SetBeginState(float delay) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;

    void Update() override;

    engine::Ref<engine::GameObject> rootToDeactivate;
    std::vector<engine::Ref<engine::Renderer>> renderersToDeactivate;
    std::vector<TweenEntry> tweens;
    LoopType looping = LoopType::None;
    engine::DataEvent<> OnEndStateSet;
    engine::DataEvent<> OnBeginStateSet;
    std::vector<engine::Ref<engine::GameObject>> additionalsToDeactivate;
    float totalDuration = -100;
    float durationScale = 1;
    bool isAnimationRunning = false;

private:
    void SwitchObjects(bool on);
};

// One group shows (played forwards), another hides (played backwards).
class TweenGroupComposite : public TweenGroupAbstract {
public:
    void Reflect(engine::Fields& f);

    engine::DataEvent<>& OnEndStateSetEvent() override;
    engine::DataEvent<>& OnBeginStateSetEvent() override;
    bool IsAnimationRunning() const override;
    // Not supported: the running state belongs to the two groups.
    void SetIsAnimationRunning(bool running) override;
    bool IsInBeginState() const override;
    bool IsInEndState() const override;
    void SetEndState(float delay) override;
    void SetBeginState(float delay) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;

    engine::Ref<TweenGroupAbstract> showAnim;
    engine::Ref<TweenGroupAbstract> hideAnim;

private:
    // Listeners of a missing group go nowhere rather than through a null.
    engine::DataEvent<> unbound_;
};

// Two clips of a legacy animation component: one to show, one to hide. Raises neither event.
class TweenAnimationClip : public TweenGroupAbstract {
public:
    void Reflect(engine::Fields& f);

    engine::DataEvent<>& OnEndStateSetEvent() override { return OnEndStateSet; }
    engine::DataEvent<>& OnBeginStateSetEvent() override { return OnBeginStateSet; }
    bool IsAnimationRunning() const override { return isAnimationRunning; }
    void SetIsAnimationRunning(bool running) override { isAnimationRunning = running; }
    bool IsInBeginState() const override { return isInBeginState; }
    bool IsInEndState() const override { return isInEndState; }
    void SetEndState(float delay) override;
    void SetBeginState(float delay) override;
    void SetBeginStateImmediately() override;
    void SetEndStateImmediately() override;

    engine::Ref<engine::Animation> anim;
    std::string setEndStateClip;
    std::string setBeginStateClip;
    engine::DataEvent<> OnEndStateSet;
    engine::DataEvent<> OnBeginStateSet;
    bool isInBeginState = false;
    bool isInEndState = false;
    bool isAnimationRunning = false;

private:
    engine::Routine PlayClip(std::string clip, float delay);
    void ApplyAtOnce(const std::string& clip);
};

}  // namespace Orvik::Tweens
