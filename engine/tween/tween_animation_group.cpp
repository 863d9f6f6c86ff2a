/*
 * Builds one sequence out of a group's tween animations and drives it. Ensure() is the hub: it
 * returns the living sequence or makes a new, paused one from the fields. Play, PlayBackwards,
 * Complete and Restart go through it and so work again after a kill, while Rewind, Pause and Kill
 * act only on a sequence that already exists.
 */
#include "engine/tween/tween_animation_group.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace engine {

void TweenAnimationGroup::Reflect(Fields& f) {
    f("animations", animations);
    f("autoPlay", autoPlay);
    f("loops", loops);
    f("loopType", loopType);
    f("updateType", updateType);
    f("isIndependentUpdate", isIndependentUpdate);
    f("onComplete", onComplete);
    f("onRewound", onRewound);
    f.Method("Play", &TweenAnimationGroup::Play);
    f.Method("PlayBackwards", &TweenAnimationGroup::PlayBackwards);
    f.Method("Complete", &TweenAnimationGroup::Complete);
    f.Method("Restart", &TweenAnimationGroup::Restart);
    f.Method("Rewind", &TweenAnimationGroup::Rewind);
    f.Method("Pause", &TweenAnimationGroup::Pause);
    f.Method("Kill", &TweenAnimationGroup::Kill);
}

void TweenAnimationGroup::Start() {
    if (autoPlay)
        Play();
    else
        Ensure();
}

void TweenAnimationGroup::OnDestroy() {
    sequence_.Kill();
}

Sequence TweenAnimationGroup::Ensure() {
    // A completed sequence is still active because auto-kill is off below, so changed fields take
    // effect only after a Kill().
    if (sequence_.IsActive()) return sequence_;
    std::vector<TweenAnimation*> members;
    if (animations.empty()) {
        members = gameObject()->GetComponentsInChildren<TweenAnimation>(true);
    } else {
        for (auto& m : animations)
            if (TweenAnimation* a = m.get()) members.push_back(a);
    }
    sequence_ = Tweens::Sequence(this);
    // A kind that cannot be made gives a dead tween, which tests false and is skipped. The rest
    // all go in at time 0 and run side by side.
    for (TweenAnimation* m : members)
        if (Tween t = m->CreateTween()) sequence_.Insert(0, t);
    // The callbacks test this Ref, so they do nothing once the group is gone.
    Ref<TweenAnimationGroup> self(this);
    sequence_.SetLoops(loops, loopType)
        .SetUpdate(updateType, isIndependentUpdate)
        .SetAutoKill(false)
        .OnComplete([self] {
            if (auto* g = self.get()) g->onComplete.Invoke();
        })
        .OnUpdate([self] {
            auto* g = self.get();
            // Both tests are needed, since elapsed can also be 0 in a forward run.
            if (g && g->sequence_.IsBackwards() && g->sequence_.Elapsed() <= 0) g->onRewound.Invoke();
        });
    // Tweens are made playing, so without this a group with autoPlay off would run by itself.
    sequence_.Pause();
    return sequence_;
}

void TweenAnimationGroup::Play() {
    Sequence s = Ensure();
    // At the end a forward play has nothing left to run, hence the restart.
    if (s.IsComplete())
        s.Restart();
    else
        s.PlayForward();
}

void TweenAnimationGroup::PlayBackwards() {
    Ensure().PlayBackwards();
}
void TweenAnimationGroup::Complete(bool withCallbacks) {
    Ensure().Complete(withCallbacks);
}
void TweenAnimationGroup::Restart() {
    Ensure().Restart();
}
void TweenAnimationGroup::Rewind() {
    sequence_.Rewind();
}
void TweenAnimationGroup::Pause() {
    sequence_.Pause();
}
void TweenAnimationGroup::Kill() {
    sequence_.Kill();
}

float TweenAnimationGroup::Duration() const {
    return sequence_.Duration();
}

}  // namespace engine
