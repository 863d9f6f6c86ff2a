#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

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

// One key of a transform curve: a local value at a normalised time of the clip (0 its start, 1 its
// end).
struct PositionKey {
    float time = 0.0f;
    Vector3 value{0, 0, 0};
    void Reflect(Fields& f);  // time, value
};
struct RotationKey {
    float time = 0.0f;
    Quaternion value{1, 0, 0, 0};  // Euler degrees in hand-written data
    void Reflect(Fields& f);       // time, value
};

// The local pose a clip gives one transform under the animator, found by its name. Between keys
// the pose is interpolated linearly; before the first and after the last key it holds. A curve
// without position (or rotation) keys leaves that part of the rest pose alone.
struct TransformCurve {
    std::string name;
    std::vector<PositionKey> positions;  // in ascending time
    std::vector<RotationKey> rotations;  // in ascending time
    void Reflect(Fields& f);             // name, positions, rotations

    Vector3 Position(float normalizedTime) const;
    Quaternion Rotation(float normalizedTime) const;
};

// A clip as the headless engine knows it: a length, a loop flag, events, the transform curves
// that pose the body and an optional pose name the front end may show. No skinning is computed.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool isLooping = false;
    float frameRate = 30.0f;
    std::vector<AnimationEvent> events;
    std::string pose;
    std::vector<TransformCurve> transforms;

    void Reflect(Fields& f);  // name, length, isLooping, frameRate, events, pose, transforms

    // Where a state's normalised time falls in the clip: its fraction for a looping clip, else
    // clamped to 0..1.
    float CurveTime(double normalizedTime) const;
};

namespace detail {
// Fires the events of `clip` whose normalised times (the event's time / length, plus k for each
// pass k of a looping clip) lie in [from, to) — or in (to, from] when time runs backwards — on
// the behaviours of `target`, in time order. An event nobody receives is an error line.
void FireClipEvents(const AnimationClip& clip, double from, double to, GameObject& target);
}  // namespace detail

}  // namespace engine
