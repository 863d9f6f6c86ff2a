#pragma once

#include <any>
#include <functional>
#include <string>

#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_options.h"

namespace engine {

class AnimationCurve;

// What Tween and Sequence handles share: options, callbacks, control and queries.
//
// A handle is a value the game may keep as long as it likes, like a Ref: once its tween is
// killed (or completed with auto-kill, or its target removed) the handle names nothing, every
// control call through it does nothing and every query reads as a dead tween. Copies name the
// same tween. An empty handle (default-constructed) is a dead one.
//
// Options may be set until the tween's first update (they are read when it starts); callbacks,
// the time scale and auto-kill may change at any time. A tween nested in a sequence is driven by
// the sequence: its control calls do nothing.
template <class Self>
class TweenHandle {
public:
    // --- options ---
    // A named ease; overshoot and period tune Back, Elastic and Flash (see EvaluateEase).
    Self& SetEase(Ease ease);
    Self& SetEase(Ease ease, float overshoot);
    Self& SetEase(Ease ease, float amplitude, float period);
    // (time, duration) -> progress.
    Self& SetEase(EaseFunction ease);
    // The curve's value at time / duration (its keys normally run from (0, 0) to (1, 1)).
    Self& SetEase(const AnimationCurve& curve);
    // loops: -1 endless, 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the tween starts, on the tween's own clock.
    Self& SetDelay(float seconds);
    // The end value is added to the start value.
    Self& SetRelative(bool relative = true);
    // Runs from the given value to the current one; the value shows from the first update, delay
    // included. With relative, the from value is the current one plus the given one.
    Self& From(bool relative = false);
    // The duration given is a speed in units (or degrees) per second; the duration follows from
    // the distance when the tween starts. Ignored inside sequences.
    Self& SetSpeedBased(bool speedBased = true);
    // Which update advances it, on scaled (default) or unscaled time.
    Self& SetUpdate(UpdateKind kind, bool unscaled = false);
    Self& SetUpdate(bool unscaled);
    Self& SetId(std::string id);
    // The object the tween belongs to: its removal kills the tween without callbacks.
    Self& SetTarget(const Object* target);
    // Killed when complete (default); with false it stays and can be replayed.
    Self& SetAutoKill(bool autoKill = true);
    // Multiplies the tween's clock; may change while it runs (negative counts as 0).
    Self& SetTimeScale(float scale);
    // Vector tweens change only these axes; the others keep their value at every step.
    Self& SetAxisConstraint(AxisConstraint axes);
    // Values are rounded to whole numbers.
    Self& SetSnapping(bool snapping = true);

    // --- callbacks (each runs in the engine's failure guard; one that throws kills the tween) ---
    // When the delay has run out (again after a restart or rewind).
    Self& OnStart(std::function<void()> callback);
    // When it begins to advance after being set playing: after OnStart, and after each resume.
    Self& OnPlay(std::function<void()> callback);
    // After each update that moved it (values are written first).
    Self& OnUpdate(std::function<void()> callback);
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    // When killed by code or by auto-kill; not when its target is removed.
    Self& OnKill(std::function<void()> callback);

    // --- control ---
    void Play() const;
    void Pause() const;
    void TogglePause() const;
    void PlayForward() const;
    // Plays towards the start; it stops (paused, not complete) when it gets there.
    void PlayBackwards() const;
    // From the start again (the delay too unless told), playing; OnStart fires again.
    void Restart(bool includeDelay = true) const;
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true) const;
    // Jumps to `elapsed` seconds (loops counted, delay not) without callbacks; playing only with
    // andPlay. Landing on the end completes the tween silently; with auto-kill it dies at its
    // next update.
    void Goto(float elapsed, bool andPlay = false) const;
    // Jumps to the end. With callbacks: those not yet passed (start, a sequence's callbacks and
    // nested callbacks), update, step complete and complete; without, none. Auto-kill then kills
    // it (running OnKill). An endless tween ends with its current loop.
    void Complete(bool withCallbacks = true) const;
    // Kills it (OnKill runs); with complete, Complete(true) first.
    void Kill(bool complete = false) const;
    // Advances this tween alone, when it is set to UpdateKind::Manual, by the step its unscaled
    // flag picks (times its time scale), with its callbacks; other manual tweens stay where they
    // are. Nothing for a tween of another update kind or one nested in a sequence.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime) const;

    // --- queries ---
    // Alive: not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Played seconds, delay excluded; with includeLoops false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all of them (infinity when endless).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    float timeScale() const;
    std::string id() const;
    Object* target() const;

    // A routine wait that ends once the tween is complete or dead:
    // `co_await tween.WaitForCompletion();`
    detail::WaitAwaiter WaitForCompletion() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& other) const { return id_ == other.id_; }

    detail::TweenId tweenId() const { return id_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(detail::TweenId id) : id_(id) {}
    detail::TweenCore* Live() const;
    Self& self() { return static_cast<Self&>(*this); }
    void ChangeEnd(const std::any& value) const;

    detail::TweenId id_;
};

}  // namespace engine
