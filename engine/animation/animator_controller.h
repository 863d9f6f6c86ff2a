#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/assets/data_asset.h"
#include "engine/core/enum_names.h"

namespace engine {

class Fields;

enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENGINE_ENUM_NAMES(AnimatorControllerParameterType, Float, Int, Bool, Trigger)

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    void Reflect(Fields& f);
};

enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENGINE_ENUM_NAMES(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

// If/IfNot read a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    void Reflect(Fields& f);
};

// Taken when every condition holds and, with an exit time, when the source state's normalised
// time passes it (an exit time below 1 on every pass). A transition needs a condition or an exit
// time. Triggers it reads are reset when it is taken.
struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;
    bool hasFixedDuration = true;  // duration in seconds, else a fraction of the source's length
    float duration = 0.25f;
    float offset = 0.0f;              // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
    void Reflect(Fields& f);
};

struct AnimatorState {
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    std::string name;
    std::string tag;
    std::string motion;  // clip name; a state without one runs a second per pass
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed, when named
    std::vector<AnimatorStateTransition> transitions;
    std::vector<BehaviourFactory> behaviours;  // added by code
    // Named in data ("behaviours": [{"type": "Name", ...fields}]), by their registered type
    // (engine::Types::Register<T, StateMachineBehaviour>); each animator gets copies of these too.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviourTemplates;

    // Each animator gets a copy of the prototype.
    template <class T>
    void AddBehaviour(T prototype = T()) {
        behaviours.push_back([prototype] { return std::make_unique<T>(prototype); });
    }
    // The behaviours an animator runs on this state: the code's, then copies of the data's.
    std::vector<std::unique_ptr<StateMachineBehaviour>> MakeBehaviours() const;
    // name, tag, motion, speed, speedParameter, transitions, behaviours (behaviourTemplates)
    void Reflect(Fields& f);
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // tried before the state's own
    float defaultWeight = 1.0f;
    void Reflect(Fields& f);  // name, defaultState, states, anyStateTransitions, defaultWeight
};

// The state machines an Animator runs: plain data, filled by code or from a data file, shared by
// every animator that uses it. Edit it before assigning it. A data asset: controllers may be
// files ({"type": "AnimatorController", "parameters": [...], "layers": [...], ...}).
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimationClip> animationClips;

    const AnimationClip* FindClip(const std::string& name) const;
    // Throws engine::Exception naming the controller and the faulty state, transition, clip or
    // parameter.
    void Validate() const;
    void Reflect(Fields& f);  // parameters, layers, animationClips
};

}  // namespace engine
