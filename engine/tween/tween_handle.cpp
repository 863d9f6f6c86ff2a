/*
 * Implements the handle shared by tweens and sequences as a thin layer over pooled records. Every
 * call first turns the stored id into a record through Live() and falls back to a no-op or a
 * neutral result when there is none. Most options and callbacks are written straight into the
 * record, while control calls, the update kind and the update callback go through TweenManager.
 * Setters return the handle itself so that calls can be chained.
 */
#include "engine/tween/tween_handle.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// Serial 0 marks an empty handle, so it is answered without a manager. Find() may also return
// null, in which case each handle reads as dead. The pointer is looked up afresh by each method
// and not kept in the handle.
template <class Self>
detail::TweenCore* TweenHandle<Self>::Live() const {
    if (id_.serial == 0) return nullptr;
    TweenManager* m = TweenManager::Find();
    return m ? m->Live(id_) : nullptr;
}

// Sequences and plain timers have no plugin and are passed over silently. The plugin checks the
// type held in the value, and its refusal is logged, not thrown.
template <class Self>
void TweenHandle<Self>::ChangeEnd(const std::any& value) const {
    detail::TweenCore* t = Live();
    if (!t || !t->plugin) return;
    if (!t->plugin->ChangeEnd(value, *t)) Log::Error("Tween: ChangeEndValue with a value of another type");
}

// --- options ---

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto* t = Live()) {
        t->state.ease = ease;
        // An earlier custom function, overshoot or period must not carry over to the newly named
        // ease. The overloads with parameters therefore call this one first and set theirs
        // afterwards.
        t->SetCustomEase(nullptr);
        t->overshoot.reset();
        t->period.reset();
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshoot) {
    SetEase(ease);
    if (auto* t = Live()) t->overshoot = overshoot;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease);
    if (auto* t = Live()) {
        // Amplitude shares the overshoot field, so the last of these overloads called decides its
        // value.
        t->overshoot = amplitude;
        t->period = period;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(EaseFunction ease) {
    // The named ease stays in the record; a null function just clears the custom one and its flag.
    if (auto* t = Live()) t->SetCustomEase(std::move(ease));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(const AnimationCurve& curve) {
    // The curve is captured by copy, so the caller's may go away. At time 0.5 of duration 2 it is
    // read at 0.25; a zero duration reads it at 1, its end, and avoids dividing by zero.
    return SetEase([curve](float time, float duration) {
        return curve.Evaluate(duration > 0 ? time / duration : 1.0f);
    });
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    if (auto* t = Live()) {
        // Stores -1 for any negative count, so -3 becomes -1, 0 becomes 1 and 5 stays 5.
        t->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    // A negative delay becomes 0, which also leaves the record's hasDelay flag off.
    if (auto* t = Live()) t->SetDelay(std::max(0.0f, seconds));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
    if (auto* t = Live()) t->isRelative = relative;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::From(bool relative) {
    if (auto* t = Live()) {
        t->isFrom = true;
        // Overwrites what SetRelative() stored, so From() without an argument turns relative off
        // if called after it.
        t->isRelative = relative;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetSpeedBased(bool speedBased) {
    if (auto* t = Live()) t->speedBased = speedBased;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(UpdateKind kind, bool unscaled) {
    if (auto* t = Live()) {
        // Find() needs no null test here, because Live() returns a record only when a manager
        // exists.
        TweenManager::Find()->SetUpdateKind(*t, kind);
        t->state.unscaled = unscaled;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaled) {
    // Changes the clock alone and keeps the update kind already set.
    if (auto* t = Live()) t->state.unscaled = unscaled;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
    if (auto* t = Live()) t->id = std::move(id);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const Object* target) {
    if (auto* t = Live()) {
        // The flag lets an update tell that there is no target without reading the Ref, which lies
        // outside the record's first cache line. Passing null clears both.
        t->state.hasTarget = target != nullptr;
        t->target = Ref<Object>(const_cast<Object*>(target));
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    if (auto* t = Live()) t->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTimeScale(float scale) {
    // Stored as given, with no clamping here, so timeScale() returns a negative scale unchanged.
    if (auto* t = Live()) t->timeScale = scale;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAxisConstraint(AxisConstraint axes) {
    if (auto* t = Live()) t->state.axis = axes;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetSnapping(bool snapping) {
    if (auto* t = Live()) t->state.snapping = snapping;
    return self();
}

// --- callbacks ---

template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    // MakeCallback() turns an empty function into null, so passing one removes the callback. Each
    // setter here replaces the earlier callback; they do not add up.
    if (auto* t = Live()) t->onStart = detail::MakeCallback(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnPlay(std::function<void()> callback) {
    if (auto* t = Live()) t->onPlay = detail::MakeCallback(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    // Unlike the other callbacks this one is set through the manager, and the record keeps a
    // hasOnUpdate flag in step with it.
    if (auto* t = Live()) TweenManager::Find()->SetOnUpdate(*t, detail::MakeCallback(std::move(callback)));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> callback) {
    if (auto* t = Live()) t->onStepComplete = detail::MakeCallback(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (auto* t = Live()) t->onComplete = detail::MakeCallback(std::move(callback));
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    if (auto* t = Live()) t->onKill = detail::MakeCallback(std::move(callback));
    return self();
}

// --- control ---

template <class Self>
void TweenHandle<Self>::Play() const {
    if (auto* t = Live()) TweenManager::Get().Play(*t);
}

template <class Self>
void TweenHandle<Self>::Pause() const {
    if (auto* t = Live()) TweenManager::Get().Pause(*t);
}

template <class Self>
void TweenHandle<Self>::TogglePause() const {
    if (auto* t = Live()) {
        // Looks at the playing flag alone, whereas IsPlaying() also requires that the tween is not
        // complete.
        if (t->state.playing)
            TweenManager::Get().Pause(*t);
        else
            TweenManager::Get().Play(*t);
    }
}

template <class Self>
void TweenHandle<Self>::PlayForward() const {
    if (auto* t = Live()) TweenManager::Get().PlayForward(*t);
}

template <class Self>
void TweenHandle<Self>::PlayBackwards() const {
    if (auto* t = Live()) TweenManager::Get().PlayBackwards(*t);
}

template <class Self>
void TweenHandle<Self>::Restart(bool includeDelay) const {
    if (auto* t = Live()) TweenManager::Get().Restart(*t, includeDelay);
}

template <class Self>
void TweenHandle<Self>::Rewind(bool includeDelay) const {
    if (auto* t = Live()) TweenManager::Get().Rewind(*t, includeDelay);
}

template <class Self>
void TweenHandle<Self>::Goto(float elapsed, bool andPlay) const {
    if (auto* t = Live()) TweenManager::Get().Goto(*t, elapsed, andPlay);
}

template <class Self>
void TweenHandle<Self>::Complete(bool withCallbacks) const {
    if (auto* t = Live()) TweenManager::Get().Complete(*t, withCallbacks);
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    if (auto* t = Live()) TweenManager::Get().Kill(*t, complete);
}

template <class Self>
void TweenHandle<Self>::ManualUpdate(float deltaTime, float unscaledDeltaTime) const {
    if (auto* t = Live()) TweenManager::Get().ManualStep(*t, deltaTime, unscaledDeltaTime);
}

// --- queries ---

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return Live() != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto* t = Live();
    // A complete tween does not count as playing, whatever its playing flag says.
    return t && t->state.playing && !t->state.complete;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    auto* t = Live();
    return t && t->state.complete;
}

template <class Self>
bool TweenHandle<Self>::IsBackwards() const {
    auto* t = Live();
    return t && t->state.backwards;
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    auto* t = Live();
    if (!t) return 0;
    // A zero duration has no position within a loop, and fmod by 0 would give NaN.
    if (includeLoops || t->duration <= 0) return static_cast<float>(t->elapsed);
    // The end belongs to the last loop: with duration 2 and 3 loops, elapsed 5 gives 1, but
    // elapsed 6 gives 2 where fmod would give 0.
    if (!t->infinite() && t->elapsed >= t->totalDuration()) return static_cast<float>(t->duration);
    return static_cast<float>(std::fmod(t->elapsed, t->duration));
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    auto* t = Live();
    if (!t) return 0;
    if (!includeLoops) return static_cast<float>(t->duration);
    // Duration 2 with 3 loops gives 6.
    return t->infinite() ? std::numeric_limits<float>::infinity() : static_cast<float>(t->totalDuration());
}

template <class Self>
float TweenHandle<Self>::Delay() const {
    auto* t = Live();
    return t ? static_cast<float>(t->delay) : 0.0f;
}

template <class Self>
int TweenHandle<Self>::Loops() const {
    auto* t = Live();
    return t ? t->loops : 0;
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    auto* t = Live();
    if (!t) return 0;
    // Without a duration there is nothing to divide by, so the loops count as all done or none.
    if (t->duration <= 0) return t->state.complete ? t->loops : 0;
    if (t->state.complete) return t->loops;
    // The small addition absorbs rounding in the summed time: 2.9999999999 seconds of a 1 second
    // loop count as 3 loops, not 2.
    return static_cast<int>(std::floor(t->elapsed / t->duration + 1e-9));
}

template <class Self>
float TweenHandle<Self>::timeScale() const {
    auto* t = Live();
    return t ? t->timeScale : 0.0f;
}

template <class Self>
std::string TweenHandle<Self>::id() const {
    auto* t = Live();
    return t ? t->id : std::string();
}

template <class Self>
Object* TweenHandle<Self>::target() const {
    auto* t = Live();
    return t ? t->target.get() : nullptr;
}

template <class Self>
detail::WaitAwaiter TweenHandle<Self>::WaitForCompletion() const {
    // The wait can outlast this handle, so the condition captures a copy and not the this pointer.
    const TweenHandle<Self> handle = *this;
    // A dead tween must end the wait too, since one killed early or by auto-kill will never read
    // as complete. A paused one keeps it waiting.
    return Until([handle] { return !handle.IsActive() || handle.IsComplete(); });
}

// The member bodies are in this source file, so code for them exists only for the types
// instantiated here; another handle type needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace engine
