/*
 * Runs sets of UI motions as one show or hide. A group starts its tweens with staggered delays and
 * enables itself; Update then waits until no tween is enabled, raises the matching event and
 * loops, switches objects off or rests. The composite forwards shows to one group and hides to
 * another. The clip kind plays two named clips through a coroutine and records which state the
 * last finished clip stands for.
 */
#include "game/ui/tweens/tween_groups.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/ui/tweens/tween_base.h"

namespace Orvik::Tweens {

namespace {

// The object a refused group sits on, for the load error.
std::string OwnerName(const engine::Component& group) {
    return group.gameObject() ? group.gameObject()->name() : std::string("?");
}

}  // namespace

// Reflect is not virtual, so each group kind calls this one itself to get the four transitions
// registered under their names.
void TweenGroupAbstract::Reflect(engine::Fields& f) {
    f.Method("SetEndState", &TweenGroupAbstract::SetEndState);
    f.Method("SetBeginState", &TweenGroupAbstract::SetBeginState);
    f.Method("SetBeginStateImmediately", &TweenGroupAbstract::SetBeginStateImmediately);
    f.Method("SetEndStateImmediately", &TweenGroupAbstract::SetEndStateImmediately);
}

void TweenGroup::TweenEntry::Reflect(engine::Fields& f) {
    f("tween", tween);
    f("delay", delay);
    f("isForwardOnlyTween", isForwardOnlyTween);
}

void TweenGroup::Reflect(engine::Fields& f) {
    TweenGroupAbstract::Reflect(f);
    f("rootToDeactivate", rootToDeactivate);
    f("renderersToDeactivate", renderersToDeactivate);
    f("tweens", tweens);
    f("looping", looping);
    f("OnEndStateSet", OnEndStateSet);
    f("OnBeginStateSet", OnBeginStateSet);
    f("additionalsToDeactivate", additionalsToDeactivate);
    f("durationScale", durationScale);
    // The path is taken now and kept for the deferred check, so a failure names this group's place
    // in the data.
    if (engine::ReadContext* ctx = f.reading()) {
        // An entry without a tween would leave a hole in every show and hide of the group.
        ctx->Defer([this, ctx, at = ctx->Path()] {
            for (size_t i = 0; i < tweens.size(); ++i)
                if (!tweens[i].tween)
                    ctx->FailAt(at, engine::Format("TweenGroup on \"{0}\": tweens[{1}] has no tween",
                                                   OwnerName(*this), i));
        });
    }
}

// A negative value marks the total as not yet known; a found total is kept for later calls. Delays
// of 0 and 0.2 with durations of 0.3 each give max(0.3, 0.5) = 0.5.
float TweenGroup::TotalDuration() {
    if (totalDuration < 0)
        for (const TweenEntry& entry : tweens)
            if (const TweenBase* tween = entry.tween.get())
                totalDuration = std::max(totalDuration, entry.delay + tween->duration);
    return totalDuration;
}

void TweenGroup::SetDurationScale(float scale) {
    durationScale = scale;
    for (TweenEntry& entry : tweens)
        if (TweenBase* tween = entry.tween.get()) tween->durationScale = scale;
}

// Missing tweens are passed over, and an empty list satisfies both this test and IsInEndState.
// Update asks this one first, so a group without tweens settles in its begin state.
bool TweenGroup::IsInBeginState() const {
    return std::all_of(tweens.begin(), tweens.end(),
                       [](const TweenEntry& e) { return !e.tween || e.tween->IsInBeginState(); });
}

bool TweenGroup::IsInEndState() const {
    return std::all_of(tweens.begin(), tweens.end(),
                       [](const TweenEntry& e) { return !e.tween || e.tween->IsInEndState(); });
}

void TweenGroup::SwitchObjects(bool on) {
    if (engine::GameObject* root = rootToDeactivate.get()) root->SetActive(on);
    for (const engine::Ref<engine::GameObject>& ref : additionalsToDeactivate)
        if (engine::GameObject* go = ref.get()) go->SetActive(on);
    for (const engine::Ref<engine::Renderer>& ref : renderersToDeactivate)
        if (engine::Renderer* renderer = ref.get()) renderer->SetEnabled(on);
}

// Each tween is put back to its begin state before it starts, so a show plays in full even if the
// last run was cut short. The caller's delay shifts all entries equally: 0 and 0.2 with a delay of
// 1 become 1 and 1.2.
void TweenGroup::SetEndState(float delay) {
    SwitchObjects(true);
    for (TweenEntry& entry : tweens) {
        TweenBase* tween = entry.tween.get();
        if (!tween) continue;
        tween->SetBeginStateImmediately();
        tween->SetEndState(entry.delay + delay, tween->duration);
    }
    isAnimationRunning = true;
    SetEnabled(true);
}

// The objects stay on here so that the hide can be seen; Update switches them off once the begin
// state is reached and no looping is set.
void TweenGroup::SetBeginState(float delay) {
    for (TweenEntry& entry : tweens) {
        TweenBase* tween = entry.tween.get();
        if (!tween) continue;
        // A forward-only tween is not played backwards, yet its delay and duration still count in
        // TotalDuration and so in the start times of the others.
        if (entry.isForwardOnlyTween) {
            tween->SetBeginStateImmediately();
            continue;
        }
        // Playback needs the end state as its starting point. With a total of 0.5, an entry of
        // delay 0 and duration 0.3 then starts at 0.2, and one of delay 0.2 and duration 0.3
        // starts at 0.
        tween->SetEndStateImmediately();
        // Mirrored: the tween that finished last when showing starts first when hiding.
        tween->SetBeginState(TotalDuration() - (entry.delay + tween->duration) + delay, tween->duration);
    }
    isAnimationRunning = true;
    SetEnabled(true);
}

void TweenGroup::SetBeginStateImmediately() {
    for (TweenEntry& entry : tweens)
        if (TweenBase* tween = entry.tween.get()) tween->SetBeginStateImmediately();
    SwitchObjects(false);
    SetEnabled(false);
}

void TweenGroup::SetEndStateImmediately() {
    SwitchObjects(true);
    for (TweenEntry& entry : tweens)
        if (TweenBase* tween = entry.tween.get()) tween->SetEndStateImmediately();
    SetEnabled(false);
}

void TweenGroup::Update() {
    if (!isAnimationRunning) {
        SetEnabled(false);
        return;
    }
    for (const TweenEntry& entry : tweens)
        if (entry.tween && entry.tween->enabled()) return;
    // Cleared before the events and loop restarts, because SetEndState and SetBeginState raise it
    // again; clearing it afterwards would end the new run at the next Update. If nothing restarts,
    // that next Update disables the group.
    isAnimationRunning = false;
    if (IsInBeginState()) {
        OnBeginStateSet.Invoke();
        // PingPong answers a finished hide with a show, while Loop repeats the direction that has
        // just finished.
        if (looping == LoopType::PingPong)
            SetEndState(0);
        else if (looping == LoopType::Loop)
            SetBeginState(0);
        else
            SwitchObjects(false);
    } else if (IsInEndState()) {
        OnEndStateSet.Invoke();
        if (looping == LoopType::PingPong)
            SetBeginState(0);
        else if (looping == LoopType::Loop)
            SetEndState(0);
    }
}

void TweenGroupComposite::Reflect(engine::Fields& f) {
    TweenGroupAbstract::Reflect(f);
    f("showAnim", showAnim);
    f("hideAnim", hideAnim);
}

engine::DataEvent<>& TweenGroupComposite::OnEndStateSetEvent() {
    return showAnim ? showAnim->OnEndStateSetEvent() : unbound_;
}
engine::DataEvent<>& TweenGroupComposite::OnBeginStateSetEvent() {
    return hideAnim ? hideAnim->OnBeginStateSetEvent() : unbound_;
}

bool TweenGroupComposite::IsAnimationRunning() const {
    return (showAnim && showAnim->IsAnimationRunning()) || (hideAnim && hideAnim->IsAnimationRunning());
}

void TweenGroupComposite::SetIsAnimationRunning(bool) {
    throw engine::Exception("TweenGroupComposite: IsAnimationRunning cannot be set");
}

// A composite without its hide group never reports the begin state, and one without its show group
// never reports the end state.
bool TweenGroupComposite::IsInBeginState() const {
    return hideAnim && hideAnim->IsInBeginState();
}
bool TweenGroupComposite::IsInEndState() const {
    return showAnim && showAnim->IsInEndState();
}

void TweenGroupComposite::SetEndState(float delay) {
    if (showAnim) showAnim->SetEndState(delay);
}
void TweenGroupComposite::SetBeginState(float delay) {
    if (hideAnim) hideAnim->SetBeginState(delay);
}
void TweenGroupComposite::SetBeginStateImmediately() {
    if (hideAnim) hideAnim->SetBeginStateImmediately();
}
void TweenGroupComposite::SetEndStateImmediately() {
    if (showAnim) showAnim->SetEndStateImmediately();
}

void TweenAnimationClip::Reflect(engine::Fields& f) {
    TweenGroupAbstract::Reflect(f);
    f("anim", anim);
    f("setEndStateClip", setEndStateClip);
    f("setBeginStateClip", setBeginStateClip);
    f("OnEndStateSet", OnEndStateSet);
    f("OnBeginStateSet", OnBeginStateSet);
    if (engine::ReadContext* ctx = f.reading()) {
        // Without its component or a clip the group could neither show nor hide.
        ctx->Defer([this, ctx, at = ctx->Path()] {
            if (!anim)
                ctx->FailAt(at,
                            engine::Format("TweenAnimationClip on \"{0}\" has no anim", OwnerName(*this)));
            if (setEndStateClip.empty() || setBeginStateClip.empty())
                ctx->FailAt(at, engine::Format("TweenAnimationClip on \"{0}\" needs both setEndStateClip and "
                                               "setBeginStateClip",
                                               OwnerName(*this)));
        });
    }
}

// The clip name is taken by value because the coroutine lives on after the call, when a referenced
// string might be gone. Neither state holds during the delay and playback, and the running flag
// goes up only after the delay.
engine::Routine TweenAnimationClip::PlayClip(std::string clip, float delay) {
    isInBeginState = false;
    isInEndState = false;
    if (delay > 0) co_await engine::Seconds(delay);
    isAnimationRunning = true;
    if (engine::Animation* a = anim.get()) {
        a->Stop();
        a->Play(clip);
    }
    while (anim && anim->isPlaying()) co_await engine::NextFrame();
    isAnimationRunning = false;
    // The clip name decides which state was reached. Without an animation component the wait falls
    // through and the state is still set.
    isInBeginState = clip == setBeginStateClip;
    isInEndState = clip == setEndStateClip;
}

void TweenAnimationClip::SetEndState(float delay) {
    StartRoutine(PlayClip(setEndStateClip, delay));
}
void TweenAnimationClip::SetBeginState(float delay) {
    StartRoutine(PlayClip(setBeginStateClip, delay));
}

// Reaches the clip's last pose within one call: Play makes the clip current, its time is moved to
// its length, and Sample applies that pose before Stop ends the playback.
void TweenAnimationClip::ApplyAtOnce(const std::string& clip) {
    engine::Animation* a = anim.get();
    if (!a) return;
    a->Stop();
    a->Play(clip);
    if (engine::AnimationState* state = a->GetState(clip)) state->time = state->length();
    a->Sample();
    a->Stop();
}

void TweenAnimationClip::SetBeginStateImmediately() {
    ApplyAtOnce(setBeginStateClip);
    isInBeginState = true;
    isInEndState = false;
}

void TweenAnimationClip::SetEndStateImmediately() {
    ApplyAtOnce(setEndStateClip);
    isInEndState = true;
    isInBeginState = false;
}

}  // namespace Orvik::Tweens
