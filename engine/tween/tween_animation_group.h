#pragma once

#include <vector>

#include "engine/assets/data_event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_options.h"

namespace engine {

// Several tween animations set in data, run together as one sequence: each member's tween
// starts at the group's start and keeps its own delay, ease and loops (endless ones play one
// loop). The members' own tweens are not used: give members autoPlay false. The sequence stays
// when it completes, so the group can be played backwards (the way a screen hides with the group
// it showed with) and forwards again.
class TweenAnimationGroup : public Behaviour {
public:
    // The members; empty means every tween animation on this object and its children (inactive
    // ones too), in hierarchy order.
    std::vector<Ref<TweenAnimation>> animations;
    bool autoPlay = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    UpdateKind updateType = UpdateKind::Normal;
    bool isIndependentUpdate = false;

    DataEvent<> onComplete;
    // When a backwards play reaches the start.
    DataEvent<> onRewound;

    // Every field above under its own name; Play, PlayBackwards, Complete (with its flag as the
    // constant), Restart, Rewind, Pause and Kill as methods data events may call.
    void Reflect(Fields& f);

    void Start() override;
    void OnDestroy() override;

    Sequence sequence() const { return sequence_; }
    // Plays forwards from where it is (from the start once it has completed).
    void Play();
    void PlayBackwards();
    // Jumps to the end at once (the members' end values), with callbacks unless told.
    void Complete(bool withCallbacks = true);
    void Restart();
    void Rewind();
    void Pause();
    void Kill();
    bool IsPlaying() const { return sequence_.IsPlaying(); }
    // Length of one run: the longest member with its delay.
    float Duration() const;

private:
    Sequence Ensure();

    Sequence sequence_;
};

}  // namespace engine
