#pragma once

#include <functional>

#include "engine/tween/tween.h"
#include "engine/tween/tween_handle.h"

namespace engine {

// A handle to a sequence: tweens, intervals and callbacks laid out on one timeline that runs as
// one tween (options, loops, callbacks and control as any tween). Build it before its first
// update; tweens added must not have started, and from then on are driven only by the sequence.
// Nested tweens keep their own delay, loops and ease; endless ones play one loop. Set a tween's
// options before adding it: its length is read when it is added. A sequence's ease, when set,
// bends its whole timeline (default linear).
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenId id) : TweenHandle(id) {}

    // At the end of the timeline.
    template <class T>
    Sequence& Append(const TweenHandle<T>& tween) {
        return AppendId(tween.tweenId());
    }
    // At the start time of the tween added last (Append, Insert, Join or Prepend).
    template <class T>
    Sequence& Join(const TweenHandle<T>& tween) {
        return JoinId(tween.tweenId());
    }
    // At `time` seconds of the timeline.
    template <class T>
    Sequence& Insert(float time, const TweenHandle<T>& tween) {
        return InsertId(time, tween.tweenId());
    }
    // At the start, pushing everything else later by its length.
    template <class T>
    Sequence& Prepend(const TweenHandle<T>& tween) {
        return PrependId(tween.tweenId());
    }
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Runs when the timeline passes its time going forward (each loop).
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    Tween AsTween() const { return Tween(id_); }

private:
    Sequence& AppendId(detail::TweenId id);
    Sequence& JoinId(detail::TweenId id);
    Sequence& InsertId(float time, detail::TweenId id);
    Sequence& PrependId(detail::TweenId id);
};

}  // namespace engine
