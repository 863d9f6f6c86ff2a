#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_names.h"

namespace engine {

class Fields;
class GameObject;

// Which argument an animation event passes to its method.
enum class AnimationEventParameter : int { None = 0, String = 1, Float = 2, Int = 3 };
ENGINE_ENUM_NAMES(AnimationEventParameter, None, String, Float, Int)

// A call of a method by name at a clip time (seconds).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    AnimationEventParameter parameter = AnimationEventParameter::None;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    // The argument as the method receives it: the string, or the number as text; empty for none.
    std::string ArgumentText() const;
    // time, functionName, parameter, stringParameter, floatParameter, intParameter
    void Reflect(Fields& f);
};

// A clip as the headless engine knows it: a length, a loop flag, events and an optional pose
// name the front end may show. No curves are sampled.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool isLooping = false;
    float frameRate = 30.0f;
    std::vector<AnimationEvent> events;
    std::string pose;

    void Reflect(Fields& f);  // name, length, isLooping, frameRate, events, pose
};

namespace detail {
// Fires the events of `clip` whose normalised times (the event's time / length, plus k for each
// pass k of a looping clip) lie in [from, to) — or in (to, from] when time runs backwards — on
// the behaviours of `target`, in time order. An event nobody receives is an error line.
void FireClipEvents(const AnimationClip& clip, double from, double to, GameObject& target);
}  // namespace detail

}  // namespace engine
