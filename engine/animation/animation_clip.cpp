/*
 * Turns a clip time into a pose and into method calls. CurveTime maps a state's running normalised
 * time into the clip, and Position and Rotation then interpolate between the keys that Segment
 * picks. Separately, FireClipEvents collects the events a time step has covered, puts them in
 * order and hands each to Dispatch, which calls the named method on the target's behaviours.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

void AnimationEvent::Reflect(Fields& f) {
    f("time", time);
    f("functionName", functionName);
    f("parameter", parameter);
    f("stringParameter", stringParameter);
    f("floatParameter", floatParameter);
    f("intParameter", intParameter);
}

void AnimationClip::Reflect(Fields& f) {
    f("name", name);
    f("length", length);
    f("isLooping", isLooping);
    f("frameRate", frameRate);
    f("events", events);
    f("pose", pose);
    f("transforms", transforms);
}

void PositionKey::Reflect(Fields& f) {
    f("time", time);
    f("value", value);
}

void RotationKey::Reflect(Fields& f) {
    f("time", time);
    f("value", value);
}

void TransformCurve::Reflect(Fields& f) {
    f("name", name);
    f("positions", positions);
    f("rotations", rotations);
}

namespace {

// The index of the last key at or before t, with the fraction towards the next one.
template <class Key>
std::pair<size_t, float> Segment(const std::vector<Key>& keys, float t) {
    // Callers rule out an empty list first, since front() needs a key.
    if (t <= keys.front().time) return {0, 0.0f};
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float a = keys[i].time, b = keys[i + 1].time;
        // With keys at 0, 0.5 and 1, t = 0.75 gives index 1 and fraction 0.25 / 0.5 = 0.5. Because
        // the test is t < b, a time shared by two later keys lands on the second, which makes a
        // clean step.
        if (t < b) return {i, b > a ? (t - a) / (b - a) : 1.0f};
    }
    return {keys.size() - 1, 0.0f};
}

}  // namespace

Vector3 TransformCurve::Position(float t) const {
    if (positions.empty()) return Vector3(0);
    auto [i, f] = Segment(positions, t);
    if (i + 1 >= positions.size()) return positions[i].value;
    return LerpUnclamped(positions[i].value, positions[i + 1].value, f);
}

Quaternion TransformCurve::Rotation(float t) const {
    if (rotations.empty()) return Quaternion(1, 0, 0, 0);
    auto [i, f] = Segment(rotations, t);
    if (i + 1 >= rotations.size()) return rotations[i].value;
    return Slerp(rotations[i].value, rotations[i + 1].value, f);
}

float AnimationClip::CurveTime(double normalizedTime) const {
    if (isLooping) {
        // floor rounds down for negative times too, so a clip running backwards at -0.25 reads
        // 0.75. A whole number such as 1.0 wraps to 0.
        const double fraction = normalizedTime - std::floor(normalizedTime);
        return static_cast<float>(fraction);
    }
    return static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0));
}

std::string AnimationEvent::ArgumentText() const {
    switch (parameter) {
        case AnimationEventParameter::None:
            return "";
        case AnimationEventParameter::String:
            return stringParameter;
        case AnimationEventParameter::Int:
            return std::to_string(intParameter);
        case AnimationEventParameter::Float: {
            char buffer[32];
            // to_chars gives the shortest text that reads back as the same float, whatever the
            // locale. It writes no terminator, so the string is built up to the end pointer.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, floatParameter);
            return ec == std::errc() ? std::string(buffer, end) : std::string();
        }
    }
    return "";
}

namespace detail {

namespace {

// Calls the event's method on every behaviour of the object that has it (disabled ones too).
void Dispatch(const AnimationClip& clip, const AnimationEvent& e, GameObject& target) {
    // Handlers may destroy the object or its components, so both are watched through Ref and the
    // behaviours are collected before the first call.
    const Ref<GameObject> object(&target);
    std::vector<Ref<Behaviour>> behaviours;
    for (auto& c : target.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    const std::string arg = e.ArgumentText();
    const std::string* argPtr = e.parameter == AnimationEventParameter::None ? nullptr : &arg;
    bool received = false;
    for (auto& ref : behaviours) {
        Behaviour* b = ref.get();
        if (!b || !Methods::Has(*b, e.functionName)) continue;
        received = true;
        Guard(b->TypeName(), [&] { Methods::Call(*b, e.functionName, argPtr); });
    }
    if (!received && object)
        Log::Error("'" + target.name() + "' AnimationEvent '" + e.functionName + "' on animation '" +
                   clip.name + "' has no receiver! Are you missing a component?");
}

}  // namespace

void FireClipEvents(const AnimationClip& clip, double from, double to, GameObject& target) {
    // Written as !(length > 0) so that a NaN length is turned away too, before the division below.
    if (clip.events.empty() || from == to || !(clip.length > 0)) return;
    const Ref<GameObject> object(&target);
    std::vector<const AnimationEvent*> events;
    for (auto& e : clip.events) events.push_back(&e);
    std::stable_sort(events.begin(), events.end(), [](auto* a, auto* b) { return a->time < b->time; });
    const bool forward = to > from;
    const double lo = forward ? from : to, hi = forward ? to : from;
    // Passes over the clip: a looping clip repeats its events every unit of normalised time.
    double first = 0, last = 0;
    if (clip.isLooping) {
        // The extra earlier pass catches an event at the very end of the clip. With its time equal
        // to the length it falls at k + 1, so a step from 2.0 to 2.1 finds it with k = 1.
        first = std::floor(lo) - 1;
        last = std::floor(hi);
        if (last - first > 1000) first = last - 1000;  // a huge step cannot flood the frame
    }
    std::vector<std::pair<double, const AnimationEvent*>> due;
    for (double k = first; k <= last; k += 1) {
        for (const AnimationEvent* e : events) {
            const double t = k + e->time / clip.length;
            // The end of one step is the start of the next, so one bound stays open and an event
            // exactly on it fires once.
            const bool inside = forward ? (t >= lo && t < hi) : (t > lo && t <= hi);
            if (inside) due.emplace_back(t, e);
        }
    }
    if (!forward) std::reverse(due.begin(), due.end());
    for (auto& [t, e] : due) {
        if (!object) return;
        Dispatch(clip, *e, target);
    }
}

}  // namespace detail
}  // namespace engine
