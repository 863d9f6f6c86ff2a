/*
 * Calls on a sequence handle are resolved to live tween cores and passed to the TweenManager,
 * which does the timeline work. Adding a tween goes through Build, which looks up both the
 * sequence and the child; intervals and callbacks need only the sequence. On a dead sequence the
 * calls do nothing, yet the handle is still returned so a chain can go on.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {

namespace {
template <class F>
Sequence& Build(Sequence& s, detail::TweenId seqId, detail::TweenId childId, F&& f) {
    TweenManager* m = TweenManager::Find();
    detail::TweenCore* seq = m ? m->Live(seqId) : nullptr;
    detail::TweenCore* child = m ? m->Live(childId) : nullptr;
    if (!seq) return s;
    // The sequence is checked first, so this error is logged only when a live sequence is given a
    // dead child.
    if (!child) {
        Log::Error("Sequence: cannot add a tween that is dead or empty");
        return s;
    }
    f(*m, *seq, *child);
    return s;
}
}  // namespace

Sequence& Sequence::AppendId(detail::TweenId id) {
    return Build(*this, id_, id, [](TweenManager& m, auto& s, auto& c) { m.Append(s, c); });
}

Sequence& Sequence::JoinId(detail::TweenId id) {
    return Build(*this, id_, id, [](TweenManager& m, auto& s, auto& c) { m.Join(s, c); });
}

Sequence& Sequence::InsertId(float time, detail::TweenId id) {
    return Build(*this, id_, id, [time](TweenManager& m, auto& s, auto& c) { m.Insert(s, time, c); });
}

Sequence& Sequence::PrependId(detail::TweenId id) {
    return Build(*this, id_, id, [](TweenManager& m, auto& s, auto& c) { m.Prepend(s, c); });
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Live()) TweenManager::Get().AppendInterval(*s, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Live()) TweenManager::Get().PrependInterval(*s, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The duration is read now: with 2 seconds laid out, the callback lands at 2, whatever is
    // appended later.
    if (auto* s = Live())
        TweenManager::Get().InsertCallback(*s, s->duration, detail::MakeCallback(std::move(callback)));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto* s = Live())
        TweenManager::Get().InsertCallback(*s, time, detail::MakeCallback(std::move(callback)));
    return *this;
}

}  // namespace engine
