#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/tween/tween.h"
#include "game/core/utility/action_timeline_event.h"

// Named events at normalised positions along a duration, and a play head (0..1) that fires the
// events it passes while it moves forward: within one move, every event between the old and the
// new head, both ends included, in list order. Moving backward fires nothing.
//
// A component holds one as a field. Events are shared objects: a copy of the timeline (in code)
// shares them, a copy made by Instantiate has its own. A copy does not take the running tween;
// going away kills it.
class ActionTimeline {
public:
    ActionTimeline() = default;
    explicit ActionTimeline(float duration) : _duration(duration) {}
    ActionTimeline(const ActionTimeline& other);
    ActionTimeline& operator=(const ActionTimeline& other);
    ~ActionTimeline();

    void Reflect(engine::Fields& f) {
        f("_duration", _duration);
        f("_events", _events);
    }

    float Duration() const { return _duration; }
    // The play head, 0..1.
    float Normalize() const { return _previusTime; }
    float GetNormalizeTime() const { return _previusTime; }
    // Seconds: the play head times the duration.
    float GetTime() const { return _previusTime * _duration; }
    bool IsEnd() const;

    // A tween of the play head from where it stands to 1 over the duration (scaled time, the
    // default ease), evaluating every step; the caller may change its update and add callbacks.
    // A tween still running from an earlier Play is killed first.
    engine::Tween Play();
    // The same with a new duration.
    engine::Tween Play(float duration);
    // Kills the tween without completing it and puts the play head at 0, firing nothing.
    void Reset();

    // Moves the play head to t (clamped to 0..1), firing what it passes forward.
    void EvaluateNormalize(float t);
    // Seconds wrapped into 0..duration.
    void Evaluate(float time);
    // Seconds clamped into 0..duration.
    void EvaluateClamp(float time);
    void SetTime(float time);
    // The play head moved by `delta` seconds, clamped.
    void EvaluateClampSpeed(float delta);

    // Appends an event named "Runtime Event" at `time` seconds, or at a normalised position.
    ActionTimelineEvent& AddEvent(float time, std::function<void(const ActionTimelineEvent&)> listener);
    ActionTimelineEvent& AddNormalizeEvent(float position,
                                           std::function<void(const ActionTimelineEvent&)> listener);

    // Seconds from the event named `from` to the one named `to` (first of each name); 0 when a
    // name is missing.
    float GetDistanceBetwen(const std::string& from, const std::string& to) const;
    // Seconds from the event of that name to the next event in the list, or to the end when it
    // is the last; 0 when the name is missing.
    float GetDistanceTo(const std::string& name) const;
    // The same from this event; -1 when it is not in the list.
    float GetNextDistance(const ActionTimelineEvent& event) const;

    const std::vector<std::shared_ptr<ActionTimelineEvent>>& events() const { return _events; }

    float _duration = 1.0f;  // seconds
    // Held by pointer: a listener added in code must survive the list growing.
    std::vector<std::shared_ptr<ActionTimelineEvent>> _events;
    float _previusTime = 0.0f;
    engine::Tween _tweener;

private:
    // seconds / duration; a timeline without a positive duration is at its end for any time
    // past 0.
    float ToNormalized(float seconds) const;
    int IndexOf(const ActionTimelineEvent& event) const;
    const ActionTimelineEvent* FindByName(const std::string& name) const;
    float DistanceToNext(int index) const;
};
