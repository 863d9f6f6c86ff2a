#pragma once

#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform;

enum class AnimatorUpdateMode : int { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };
ENGINE_ENUM_NAMES(AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)

// Runs an AnimatorController's state machines. It advances in phase 7 by the frame time (scaled,
// or unscaled in UnscaledTime mode) × `speed`, not while disabled or at speed 0, firing the clip
// events in the stretch of time it advanced through and the state behaviours' callbacks. Calls
// that set a state or time act at once and fire no events; their enter and exit callbacks run at
// the animator's next update. Layer -1 in Play and CrossFade means every layer with that state.
//
// Pose: when the animator first wakes it keeps the local pose (position and rotation) of every
// transform under its object as the rest pose. Whenever it advances, and whenever Play or
// CrossFade set a state or time while it is enabled (so a scrub at speed 0 shows), it writes the
// pose of its states to those transforms: the rest pose, overridden by the transform curves of
// the current clips, blended towards the next state's over a transition, layer by layer by
// weight (the first layer always in full). A body that physics moved while the animator was off
// is back in pose at its first step. Transforms added under it later are left alone.
class Animator : public Behaviour {
public:
    static constexpr float kUnset = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;
    using Behaviour::Update;

    AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Validates the controller (throwing engine::Exception when it is faulty), then starts every
    // layer in its default state with the parameters at their defaults. Null stops the animator.
    void SetRuntimeAnimatorController(AnimatorController* controller);
    // Back to the default states and parameter values.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // When false (the default), an animator enabled again after a disable starts over (Rebind).
    bool keepAnimatorStateOnDisable = false;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    bool HasState(int layer, int stateHash) const;
    bool HasState(int layer, const std::string& stateName) const;

    // Sets the state at once. normalizedTime unset: a state already playing keeps its time,
    // another starts at 0. Any transition in progress ends.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kUnset);
    void Play(int stateHash, int layer = -1, float normalizedTime = kUnset);
    // A transition lasting `normalizedTransitionDuration` × the target state's length. The target
    // starts at `normalizedTimeOffset` (unset: as in Play); calling again while in transition to
    // the same state sets its time and keeps the transition going. A duration of 0 is Play.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kUnset, float normalizedTransitionTime = 0.0f);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kUnset, float normalizedTransitionTime = 0.0f);
    // The same with the duration and offset in seconds.
    void CrossFadeInFixedTime(const std::string& stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);

    // During a transition the current state is the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    // The clip of the layer's current state (null for a state without one).
    const AnimationClip* GetCurrentClip(int layer) const;

    // Unknown parameters and parameters of another type are a warning; reads give 0 or false.
    bool GetBool(const std::string& name) const;
    bool GetBool(int hash) const;
    void SetBool(const std::string& name, bool value);
    void SetBool(int hash, bool value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int hash) const;
    void SetFloat(const std::string& name, float value);
    void SetFloat(int hash, float value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int hash) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int hash, int value);
    void SetTrigger(const std::string& name);
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int hash);
    int parameterCount() const { return static_cast<int>(params_.size()); }

    // The first state behaviour instance of type T, or null.
    template <class T>
    T* GetBehaviour() const {
        for (auto& layer : behaviours_)
            for (auto& state : layer)
                for (auto& b : state)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // A name's hash, as state, tag and parameter hashes are made (CRC-32).
    static int StringToHash(const std::string& name);

    // Takes the local pose the transform has now as its rest pose, for a transform the animator
    // keeps; others are ignored.
    void SetRestPose(Transform* transform);
    // Writes the pose of the states now (what every advance does).
    void WritePose();

    // Advances by deltaTime × speed now (the frame loop calls it in phase 7).
    void Update(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // runtimeAnimatorController (validated when the animator wakes), speed, updateMode,
    // keepAnimatorStateOnDisable
    void Reflect(Fields& f);

private:
    struct StateData {
        int fullPathHash = 0;
        int shortNameHash = 0;
        int tagHash = 0;
        const AnimationClip* clip = nullptr;
        float length = 1.0f;
        int speedParam = -1;
    };
    struct LayerRuntime {
        int current = -1;
        double time = 0;
        int next = -1;
        double nextTime = 0;
        double elapsed = 0;
        double duration = 0;
        float weight = 1.0f;
    };
    struct Param {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Pending {
        bool enter;
        int layer;
        int state;
        AnimatorStateInfo info;
    };

    void Bind();
    void CaptureRestPose();
    struct CurveBinding {
        std::vector<int> targets;  // for each transform curve, the kept transform it poses (-1: none)
        std::vector<int> posed;    // the kept transforms the clip poses, ascending, each once
    };
    const CurveBinding& CurveTargets(const AnimationClip& clip);
    // The kept transforms that either clip poses (null counts as none), ascending.
    const std::vector<int>& PosedBy(const AnimationClip* clip, const AnimationClip* next);
    // Blends the clip's pose at `time` into `positions` and `rotations` by `weight`.
    void ApplyClip(const AnimationClip* clip, double time, float weight, std::vector<Vector3>& positions,
                   std::vector<Quaternion>& rotations);
    int FindState(int layer, int hash) const;
    AnimatorStateInfo Info(int layer, int state, double time) const;
    double Advance(int layer, int state, double dt) const;
    void SwitchTo(int layer, int state, double time);
    void StartTransition(int layer, int state, double durationSeconds, double targetTime,
                         double startFraction);
    void Goto(int hash, int layer, bool fixed, float duration, float offset, float transitionTime,
              const char* caller);
    void AdvanceLayer(int layer, double dt);
    void CheckTransitions(int layer, double from, double to);
    bool Holds(const AnimatorCondition& condition) const;
    void Queue(bool enter, int layer, int state, double time);
    void RunQueued();
    Param* FindParam(int hash, AnimatorControllerParameterType type, const char* caller);
    const Param* FindParam(int hash, AnimatorControllerParameterType type, const char* caller) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::vector<std::vector<StateData>> states_;
    std::vector<LayerRuntime> layers_;
    std::vector<Param> params_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
    std::vector<Pending> pending_;
    uint64_t changes_ = 0;  // counts state changes, so an update notices those its callbacks make
    uint64_t binds_ = 0;    // counts controller binds, so callbacks may swap the controller
    bool needsRebind_ = false;

    bool poseCaptured_ = false;
    std::vector<Ref<Transform>> poseTransforms_;
    std::vector<std::string> poseNames_;
    std::vector<Vector3> restPositions_;
    std::vector<Quaternion> restRotations_;
    // Reused by WritePose every frame, so that posing allocates nothing once warm.
    struct PoseBuffers {
        std::vector<Vector3> positions, layerPositions, nextPositions;
        std::vector<Quaternion> rotations, layerRotations, nextRotations;
        std::vector<int> posed;
    } pose_;
    std::unordered_map<const AnimationClip*, CurveBinding> curveTargets_;
};

}  // namespace engine
