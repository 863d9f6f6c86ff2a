/*
 * Moves a normalised play head and runs the events it passes. The tween and the methods that take
 * seconds all end in EvaluateNormalize, the one place where events are executed; the latter first
 * convert seconds to a fraction of the duration. Distance queries do the reverse, scaling
 * differences between positions by the duration, and leave the head alone.
 */
#include "game/core/utility/action_timeline.h"

#include "engine/math/scalar.h"
#include "engine/tween/tweens.h"

ActionTimeline::ActionTimeline(const ActionTimeline& other)
    : _duration(other._duration), _events(other._events), _previusTime(other._previusTime) {}

ActionTimeline& ActionTimeline::operator=(const ActionTimeline& other) {
    if (this == &other) return *this;
    _duration = other._duration;
    _events = other._events;
    _previusTime = other._previusTime;
    return *this;
}

ActionTimeline::~ActionTimeline() {
    // The tween writes the play head of this timeline; it must not outlive it.
    _tweener.Kill();
}

bool ActionTimeline::IsEnd() const {
    return engine::Approximately(_previusTime, 1.0f);
}

engine::Tween ActionTimeline::Play() {
    // Two tweens on one play head would race, and Reset could stop only the later.
    _tweener.Kill();
    // Starts at the current head but takes the full duration: from 0.75 with a duration of 4, the
    // remaining quarter still lasts 4 seconds.
    _tweener = engine::Tweens::To([this] { return _previusTime; }, [this](float t) { EvaluateNormalize(t); },
                                  1.0f, _duration);
    return _tweener;
}

engine::Tween ActionTimeline::Play(float duration) {
    _duration = duration;
    return Play();
}

void ActionTimeline::Reset() {
    _tweener.Kill();
    _previusTime = 0.0f;
}

void ActionTimeline::EvaluateNormalize(float t) {
    t = engine::Clamp01(t);
    const float p = _previusTime;
    const float d = t - p;
    // By index: a listener may add events; those join from the next move.
    const size_t count = _events.size();
    // The second bound covers a listener that shortens the list during the loop.
    for (size_t i = 0; i < count && i < _events.size(); ++i) {
        const std::shared_ptr<ActionTimelineEvent> e = _events[i];  // kept while its listeners run
        if (!e) continue;
        if (d > 0 && p <= e->position && e->position <= t)
            e->Execute(*this, 1);
        else if (d <= 0 && t <= e->position && e->position <= p)
            e->Execute(*this, -1);
    }
    // Written after the loop, so listeners that ask for the time still read the position before
    // the move.
    _previusTime = t;
}

float ActionTimeline::ToNormalized(float seconds) const {
    if (_duration > 0) return seconds / _duration;
    return seconds > 0 ? 1.0f : 0.0f;
}

void ActionTimeline::Evaluate(float time) {
    // With a duration of 2, 5 s wraps to 1 s, a head of 0.5. Crossing the end counts as a backward
    // move: 1.8 s and then 2.2 s takes the head from 0.9 to 0.1. Without a positive duration there
    // is nothing to wrap by, so the time goes on unchanged.
    EvaluateNormalize(ToNormalized(_duration > 0 ? engine::Repeat(time, _duration) : time));
}

void ActionTimeline::EvaluateClamp(float time) {
    EvaluateNormalize(engine::Clamp01(ToNormalized(time)));
}

void ActionTimeline::SetTime(float time) {
    EvaluateClamp(time);
}

void ActionTimeline::EvaluateClampSpeed(float delta) {
    EvaluateClamp(GetTime() + delta);
}

ActionTimelineEvent& ActionTimeline::AddEvent(float time,
                                              std::function<void(const ActionTimelineEvent&)> listener) {
    // The position is fixed with the duration of this moment: 1 s of 2 becomes 0.5, which stands
    // for 2 s once the duration is 4.
    return AddNormalizeEvent(ToNormalized(time), std::move(listener));
}

ActionTimelineEvent& ActionTimeline::AddNormalizeEvent(
    float position, std::function<void(const ActionTimelineEvent&)> listener) {
    auto e = std::make_shared<ActionTimelineEvent>();
    e->name = "Runtime Event";
    e->position = position;
    // An empty function is not registered, but the event is still added and can be given listeners
    // later.
    if (listener) e->callback.AddListener(std::move(listener));
    _events.push_back(e);
    return *e;
}

// Matches by address, so an equal event held by another timeline is not found.
int ActionTimeline::IndexOf(const ActionTimelineEvent& event) const {
    for (size_t i = 0; i < _events.size(); ++i)
        if (_events[i].get() == &event) return static_cast<int>(i);
    return -1;
}

const ActionTimelineEvent* ActionTimeline::FindByName(const std::string& name) const {
    for (const auto& e : _events)
        if (e && e->name == name) return e.get();
    return nullptr;
}

// Needs a valid index of a non-null event. Later null entries are skipped: with a duration of 4,
// positions 0.2 and 0.5 are 1.2 s apart, and the last one is 2 s from the end.
float ActionTimeline::DistanceToNext(int index) const {
    const float from = _events[index]->position;
    for (size_t i = index + 1; i < _events.size(); ++i)
        if (_events[i]) return (_events[i]->position - from) * _duration;
    return (1.0f - from) * _duration;
}

float ActionTimeline::GetDistanceBetwen(const std::string& from, const std::string& to) const {
    const ActionTimelineEvent* a = FindByName(from);
    const ActionTimelineEvent* b = FindByName(to);
    if (!a || !b) return 0.0f;
    // Signed: negative when `to` lies before `from`.
    return (b->position - a->position) * _duration;
}

float ActionTimeline::GetDistanceTo(const std::string& name) const {
    const ActionTimelineEvent* e = FindByName(name);
    return e ? DistanceToNext(IndexOf(*e)) : 0.0f;
}

float ActionTimeline::GetNextDistance(const ActionTimelineEvent& event) const {
    const int index = IndexOf(event);
    return index < 0 ? -1.0f : DistanceToNext(index);
}
