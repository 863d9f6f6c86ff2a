/*
 * Plays an animator controller on an object. Bind turns the controller into runtime tables and
 * Rebind puts each layer in its default state. Update then moves the layers on, firing clip events
 * and trying transitions, writes the blended pose and calls the state behaviours. Enter and exit
 * calls wait in pending_ until RunQueued, so state changes finish before user code sees them.
 * Since events and behaviours can call back into the animator, changes_ counts state changes and
 * binds_ counts table rebuilds, and running loops compare them to know when to stop.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/animation/animation_system.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/name_hash.h"
#include "engine/core/transform.h"

namespace engine {

int Animator::StringToHash(const std::string& name) {
    return NameHash(name);
}

bool AnimatorStateInfo::IsName(const std::string& n) const {
    const int h = Animator::StringToHash(n);
    // A zero fullPathHash stands for no state, so such an info matches no name. Both "Layer.State"
    // and the bare state name are accepted.
    return fullPathHash != 0 && (h == fullPathHash || h == shortNameHash);
}

bool AnimatorStateInfo::IsTag(const std::string& tag) const {
    return fullPathHash != 0 && Animator::StringToHash(tag) == tagHash;
}

Animator::Animator() {
    // AnimationSystem calls Update itself with the delta time that updateMode selects.
    receivesFrameCallbacks_ = false;
}
Animator::~Animator() = default;

void Animator::Reflect(Fields& f) {
    f("runtimeAnimatorController", controller_);
    f("speed", speed_);
    f("updateMode", updateMode_);
    f("keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

void Animator::Awake() {
    detail::AnimationSystem::Get().Add(*this);
    // CaptureRestPose appends to its lists without clearing them, so the flag keeps a second run
    // from listing each transform twice.
    if (!poseCaptured_) CaptureRestPose();
    // A controller filled in by data (not through SetRuntimeAnimatorController) binds here.
    if (controller_ && layers_.empty()) SetRuntimeAnimatorController(controller_.get());
}

void Animator::OnEnable() {
    // The reset waits until the animator is enabled again, so its state can still be read while it
    // is disabled. With keepAnimatorStateOnDisable set, OnDisable requests no reset and play
    // resumes where it stopped.
    if (needsRebind_ && controller_) Rebind();
    needsRebind_ = false;
}

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) needsRebind_ = true;
}

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    if (controller) controller->Validate();
    // Must be set before Bind, which reads controller_. A null controller leaves the tables empty,
    // and passing the same controller again restarts it from its defaults.
    controller_ = controller;
    Bind();
}

void Animator::CaptureRestPose() {
    poseCaptured_ = true;
    // Depth first in sibling order, inactive ones included; the animator's own transform is the
    // owner's to move.
    std::vector<Transform*> stack;
    Transform* own = transform();
    // Children are pushed last to first so that the first is popped first. For children A and B,
    // where A has a child A1, the order is A, A1, B.
    for (size_t i = own->childCount(); i-- > 0;) stack.push_back(own->GetChild(i));
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The four lists grow together, so one index means the same transform in all of them.
        // CurveTargets hands out these indexes, and the name is the one held at capture time.
        poseTransforms_.emplace_back(t);
        poseNames_.push_back(t->gameObject()->name());
        restPositions_.push_back(t->localPosition());
        restRotations_.push_back(t->localRotation());
        for (size_t i = t->childCount(); i-- > 0;) stack.push_back(t->GetChild(i));
    }
}

void Animator::SetRestPose(Transform* t) {
    if (!t) return;
    for (size_t i = 0; i < poseTransforms_.size(); ++i)
        if (poseTransforms_[i].get() == t) {
            // WritePose starts from these values each time, so a new local pose set elsewhere is
            // overwritten unless it is recorded here. A transform that was not captured matches
            // nothing and is ignored.
            restPositions_[i] = t->localPosition();
            restRotations_[i] = t->localRotation();
        }
}

const Animator::CurveBinding& Animator::CurveTargets(const AnimationClip& clip) {
    // The name search runs once for each clip and is then kept under the clip's address. Bind
    // clears the cache, as the addresses belong to the old controller's clips.
    auto [it, made] = curveTargets_.try_emplace(&clip);
    if (made) {
        CurveBinding& binding = it->second;
        for (auto& curve : clip.transforms) {
            int target = -1;
            // The first captured transform with the name wins, so of two with the same name the
            // one earlier in depth-first order is posed.
            for (size_t i = 0; i < poseNames_.size() && target < 0; ++i)
                if (poseNames_[i] == curve.name) target = static_cast<int>(i);
            // targets keeps one entry for each curve, -1 where no transform has the name, so that
            // it can be indexed like clip.transforms. posed holds only real indexes.
            binding.targets.push_back(target);
            if (target >= 0) binding.posed.push_back(target);
        }
        // Sorted and without repeats, as set_union in PosedBy needs: targets 2, 0, -1, 2 give
        // posed 0, 2.
        std::sort(binding.posed.begin(), binding.posed.end());
        binding.posed.erase(std::unique(binding.posed.begin(), binding.posed.end()), binding.posed.end());
    }
    return it->second;
}

const std::vector<int>& Animator::PosedBy(const AnimationClip* clip, const AnimationClip* next) {
    static const std::vector<int> none;
    const std::vector<int>& a = clip ? CurveTargets(*clip).posed : none;
    const std::vector<int>& b = next ? CurveTargets(*next).posed : none;
    if (b.empty()) return a;
    if (a.empty()) return b;
    // The union goes into a shared buffer, so the returned reference holds only until the next
    // call that merges two lists. Lists 1, 3 and 3, 4 give 1, 3, 4.
    pose_.posed.clear();
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(pose_.posed));
    return pose_.posed;
}

void Animator::ApplyClip(const AnimationClip* clip, double time, float weight,
                         std::vector<Vector3>& positions, std::vector<Quaternion>& rotations) {
    // The arrays arrive holding the pose underneath, and whatever the clip has no keys for stays
    // that way.
    if (!clip || clip->transforms.empty()) return;
    const float t = clip->CurveTime(time);
    const std::vector<int>& targets = CurveTargets(*clip).targets;
    for (size_t c = 0; c < clip->transforms.size(); ++c) {
        const int i = targets[c];
        if (i < 0) continue;
        const TransformCurve& curve = clip->transforms[c];
        if (!curve.positions.empty()) positions[i] = LerpUnclamped(positions[i], curve.Position(t), weight);
        if (!curve.rotations.empty()) rotations[i] = Slerp(rotations[i], curve.Rotation(t), weight);
    }
}

void Animator::WritePose() {
    if (!controller_ || poseTransforms_.empty()) return;
    PoseBuffers& b = pose_;
    // Each call starts again from the rest pose, so a bone the new clips do not move returns to
    // rest instead of keeping its last animated value. assign reuses the buffers' memory from
    // frame to frame.
    b.positions.assign(restPositions_.begin(), restPositions_.end());
    b.rotations.assign(restRotations_.begin(), restRotations_.end());
    std::vector<Vector3>& positions = b.positions;
    std::vector<Quaternion>& rotations = b.rotations;
    for (int l = 0; l < layerCount(); ++l) {
        const LayerRuntime& r = layers_[l];
        if (r.current < 0) continue;
        // The base layer counts in full, whatever SetLayerWeight stored for it. Higher layers are
        // clamped here, because the stored weight is kept as given.
        const float weight = l == 0 ? 1.0f : std::clamp(r.weight, 0.0f, 1.0f);
        if (weight <= 0) continue;
        const AnimationClip* clip = states_[l][r.current].clip;
        const AnimationClip* next = r.next >= 0 ? states_[l][r.next].clip : nullptr;
        // Elsewhere the layer's pose is the pose below it, which blending leaves as it is.
        const std::vector<int>& posed = PosedBy(clip, next);
        if (posed.empty()) continue;
        // The layer works on a copy of the pose below it, because that pose is still needed
        // unchanged for the incoming clip and for the final blend by weight.
        b.layerPositions.assign(positions.begin(), positions.end());
        b.layerRotations.assign(rotations.begin(), rotations.end());
        ApplyClip(clip, r.time, 1.0f, b.layerPositions, b.layerRotations);
        if (r.next >= 0) {
            // The incoming clip also starts from the pose below, not from the outgoing clip. A
            // bone that only one of the two clips moves therefore fades between that clip and the
            // lower layers.
            b.nextPositions.assign(positions.begin(), positions.end());
            b.nextRotations.assign(rotations.begin(), rotations.end());
            ApplyClip(next, r.nextTime, 1.0f, b.nextPositions, b.nextRotations);
            const float f =
                r.duration > 0 ? static_cast<float>(std::clamp(r.elapsed / r.duration, 0.0, 1.0)) : 1.0f;
            // posed may refer to the shared buffer in pose_. It is still intact here because
            // ApplyClip calls CurveTargets but not PosedBy.
            for (const int i : posed) {
                b.layerPositions[i] = LerpUnclamped(b.layerPositions[i], b.nextPositions[i], f);
                b.layerRotations[i] = Slerp(b.layerRotations[i], b.nextRotations[i], f);
            }
        }
        for (const int i : posed) {
            // With weight 0.25, a bone at x = 0 below and x = 4 in this layer ends at x = 1, which
            // the next layer then builds on.
            positions[i] = LerpUnclamped(positions[i], b.layerPositions[i], weight);
            rotations[i] = Slerp(rotations[i], b.layerRotations[i], weight);
        }
    }
    for (size_t i = 0; i < poseTransforms_.size(); ++i) {
        Transform* t = poseTransforms_[i].get();
        // A destroyed bone keeps its slot, so the indexes of the others do not shift.
        if (!t) continue;
        // A bone already where the pose puts it (most bones of most poses stay at rest) is left
        // alone, so that what hangs below it keeps the world pose it worked out. Bits, not values:
        // a write of 0 over -0 still happens.
        const Vector3 p = t->localPosition();
        if (std::memcmp(&p, &positions[i], sizeof p) != 0) t->SetLocalPosition(positions[i]);
        const Quaternion q = t->localRotation();
        if (std::memcmp(&q, &rotations[i], sizeof q) != 0) t->SetLocalRotation(rotations[i]);
    }
}

void Animator::Bind() {
    // Tells a running AdvanceLayer that its layer data is gone; the increment of binds_ below
    // tells the callback loops the same about behaviours_.
    ++changes_;
    curveTargets_.clear();
    ++binds_;
    states_.clear();
    layers_.clear();
    params_.clear();
    behaviours_.clear();
    pending_.clear();
    AnimatorController* c = controller_.get();
    if (!c) return;
    // Parameters come before the layers because each state looks up the index of its speed
    // parameter in params_.
    for (auto& p : c->parameters) {
        Param param;
        param.name = p.name;
        param.hash = StringToHash(p.name);
        param.type = p.type;
        params_.push_back(param);
    }
    for (auto& layer : c->layers) {
        std::vector<StateData> states;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
        for (auto& s : layer.states) {
            StateData d;
            // State "Run" in layer "Base" is hashed as "Base.Run" here and as "Run" below, so
            // FindState can accept either form.
            d.fullPathHash = StringToHash(layer.name + "." + s.name);
            d.shortNameHash = StringToHash(s.name);
            d.tagHash = StringToHash(s.tag);
            d.clip = s.motion.empty() ? nullptr : c->FindClip(s.motion);
            // A state without a clip counts as one second long, so its normalised time equals its
            // seconds.
            d.length = d.clip ? d.clip->length : 1.0f;
            if (!s.speedParameter.empty()) {
                const int h = StringToHash(s.speedParameter);
                for (size_t i = 0; i < params_.size(); ++i)
                    if (params_[i].hash == h) d.speedParam = static_cast<int>(i);
            }
            states.push_back(d);
            behaviours.push_back(s.MakeBehaviours());
        }
        states_.push_back(std::move(states));
        behaviours_.push_back(std::move(behaviours));
        LayerRuntime r;
        // Weights are set only while binding. Rebind leaves them alone, so a weight set by code
        // survives disabling and enabling.
        r.weight = layer.defaultWeight;
        layers_.push_back(r);
    }
    Rebind();
}

void Animator::Rebind() {
    // binds_ stays as it is, because the tables keep their size and indexes and a batch under way
    // in RunQueued can still use them.
    ++changes_;
    // Calls still queued for the states being left are dropped, and no exit call is queued for
    // those states.
    pending_.clear();
    AnimatorController* c = controller_.get();
    if (!c) return;
    // Checked against both lists, since the controller's own list may have changed length after
    // Bind copied it.
    for (size_t i = 0; i < params_.size() && i < c->parameters.size(); ++i) {
        params_[i].f = c->parameters[i].defaultFloat;
        params_[i].i = c->parameters[i].defaultInt;
        params_[i].b = c->parameters[i].defaultBool;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& layer = c->layers[l];
        int state = 0;
        if (!layer.defaultState.empty())
            state = FindState(static_cast<int>(l), StringToHash(layer.defaultState));
        LayerRuntime& r = layers_[l];
        // FindState gives -1 for an unknown default state, which falls back to state 0, the same
        // as when no default is named.
        r.current = std::max(state, 0);
        r.time = 0;
        r.next = -1;
        Queue(true, static_cast<int>(l), r.current, 0);
    }
}

std::string Animator::GetLayerName(int layer) const {
    AnimatorController* c = controller_.get();
    if (!c || layer < 0 || layer >= layerCount()) return "";
    return c->layers[layer].name;
}

int Animator::GetLayerIndex(const std::string& name) const {
    for (int l = 0; l < layerCount(); ++l)
        if (GetLayerName(l) == name) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Stored without clamping, so GetLayerWeight returns exactly what was set.
    if (layer >= 0 && layer < layerCount()) layers_[layer].weight = weight;
}

int Animator::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(states_.size())) return -1;
    const auto& states = states_[layer];
    // The first state that matches by either hash wins, and -1 means none, also for a layer out of
    // range.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    return FindState(layer, stateHash) >= 0;
}
bool Animator::HasState(int layer, const std::string& name) const {
    return HasState(layer, StringToHash(name));
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    AnimatorStateInfo info;
    AnimatorController* c = controller_.get();
    // Callers make sure the layer is valid; only a missing controller or a negative state is
    // caught here.
    if (!c || state < 0) return info;
    const StateData& d = states_[layer][state];
    const AnimatorState& s = c->layers[layer].states[state];
    info.fullPathHash = d.fullPathHash;
    info.shortNameHash = d.shortNameHash;
    info.tagHash = d.tagHash;
    info.normalizedTime = static_cast<float>(time);
    info.length = d.length;
    info.speed = s.speed;
    // Read from the parameter at the moment of the call, so an info kept for later does not follow
    // changes to it.
    info.speedMultiplier = d.speedParam >= 0 ? params_[d.speedParam].f : 1.0f;
    info.loop = d.clip && d.clip->isLooping;
    info.name = s.name;
    return info;
}

double Animator::Advance(int layer, int state, double dt) const {
    const StateData& d = states_[layer][state];
    const AnimatorState& s = controller_->layers[layer].states[state];
    const double multiplier = d.speedParam >= 0 ? params_[d.speedParam].f : 1.0;
    // Converts seconds to normalised time: dt = 0.1 at speed 2 in a state 4 seconds long gives
    // 0.05. A negative speed or multiplier gives a negative step, which plays the state backwards.
    return dt * s.speed * multiplier / d.length;
}

void Animator::Queue(bool enter, int layer, int state, double time) {
    // The info is taken now, not when the callback runs, so an exit call reports the time at which
    // the state was left.
    pending_.push_back({enter, layer, state, Info(layer, state, time)});
}

void Animator::RunQueued() {
    const Ref<Animator> self(this);
    while (!pending_.empty()) {
        // The queue is moved out before any callback runs. What a callback queues lands in the
        // emptied pending_ and is handled by the next round, after this batch.
        auto batch = std::move(pending_);
        pending_.clear();
        const uint64_t binds = binds_;
        for (auto& p : batch) {
            // The loop has no end condition of its own, because the animator and its tables must
            // be checked after each callback and before the list is touched again.
            for (size_t i = 0;; ++i) {
                // A callback may swap the controller: its queue went with the old one.
                if (!self || binds_ != binds) return;
                auto& list = behaviours_[p.layer][p.state];
                if (i >= list.size()) break;
                StateMachineBehaviour* b = list[i].get();
                Guard(engine::TypeName(typeid(*b)), [&] {
                    if (p.enter)
                        b->OnStateEnter(this, p.info, p.layer);
                    else
                        b->OnStateExit(this, p.info, p.layer);
                });
            }
        }
    }
}

void Animator::SwitchTo(int layer, int state, double time) {
    ++changes_;
    LayerRuntime& r = layers_[layer];
    // The old states and times are saved first, as the exit calls below report them after r has
    // been overwritten.
    const int oldCurrent = r.current, oldNext = r.next;
    const double oldTime = r.time, oldNextTime = r.nextTime;
    // A state already playing or fading in has had its enter call queued, so it gets no second
    // one. From A fading to B, switching to B queues only the exit of A, and switching to A only
    // the exit of B. Restarting a lone state queues nothing.
    if (state != oldCurrent && state != oldNext) Queue(true, layer, state, time);
    r.current = state;
    r.time = time;
    r.next = -1;
    if (oldCurrent >= 0 && oldCurrent != state) Queue(false, layer, oldCurrent, oldTime);
    if (oldNext >= 0 && oldNext != state) Queue(false, layer, oldNext, oldNextTime);
}

void Animator::StartTransition(int layer, int state, double durationSeconds, double targetTime,
                               double startFraction) {
    LayerRuntime& r = layers_[layer];
    // Covers a duration of zero, below zero or NaN, so whenever next is set the duration is above
    // zero and can be divided by.
    if (r.current < 0 || !(durationSeconds > 0)) {
        SwitchTo(layer, state, targetTime);
        return;
    }
    ++changes_;
    if (r.next >= 0) {
        if (r.next == state) {
            // Asking again for the state already fading in only moves its time; the fade keeps its
            // progress and length.
            r.nextTime = targetTime;
            return;
        }
        // Interrupted: the state being entered takes over, then fades to the new one.
        const int left = r.current;
        const double leftTime = r.time;
        // From A fading to B, a request for C exits A, makes B current at the time it had reached,
        // and then fades B to C. A request for A does the same, so A is exited and entered again.
        r.current = r.next;
        r.time = r.nextTime;
        r.next = -1;
        Queue(false, layer, left, leftTime);
    }
    // Fading to the state that already plays only moves its time, with no fade and no enter or
    // exit call.
    if (state == r.current) {
        r.time = targetTime;
        return;
    }
    r.next = state;
    r.nextTime = targetTime;
    r.duration = durationSeconds;
    // A start fraction of 0.25 in a two-second fade begins with 0.5 seconds already elapsed.
    r.elapsed = std::clamp(startFraction, 0.0, 1.0) * durationSeconds;
    Queue(true, layer, state, targetTime);
}

void Animator::Goto(int hash, int layer, bool fixed, float duration, float offset, float transitionTime,
                    const char* caller) {
    AnimatorController* c = controller_.get();
    if (!c) {
        Log::Warning(std::string("Animator.") + caller + ": '" + gameObject()->name() +
                     "' has no controller");
        return;
    }
    // Layer -1 means every layer: the loop below starts the state in each one that has it.
    if (layer < -1 || layer >= layerCount()) {
        Log::Warning(std::string("Animator.") + caller + ": invalid layer index " + std::to_string(layer) +
                     " on '" + gameObject()->name() + "'");
        return;
    }
    bool found = false;
    for (int l = 0; l < layerCount(); ++l) {
        if (layer != -1 && l != layer) continue;
        const int s = FindState(l, hash);
        if (s < 0) continue;
        found = true;
        const LayerRuntime& r = layers_[l];
        const double length = states_[l][s].length;
        double time;
        if (fixed)
            time = offset / length;
        else if (std::isfinite(offset))
            time = offset;
        else if (s == r.current)
            time = r.time;
        else if (s == r.next)
            time = r.nextTime;
        else
            time = 0;
        // Without fixed time the duration is a fraction of the target state's length: 0.25 of a
        // 2-second state fades for 0.5 seconds.
        const double seconds = fixed ? duration : static_cast<double>(duration) * length;
        StartTransition(l, s, seconds, time, transitionTime);
    }
    // On success the pose is written at once, so the transforms show the new state before the next
    // Update. The enter and exit calls still wait for that Update.
    if (!found)
        Log::Warning(std::string("Animator.") + caller + ": state could not be found on '" +
                     gameObject()->name() + "'");
    else if (isActiveAndEnabled())
        WritePose();
}

void Animator::Play(const std::string& name, int layer, float t) {
    Play(StringToHash(name), layer, t);
}
void Animator::Play(int hash, int layer, float t) {
    // A duration of zero makes StartTransition switch at once, with no fade.
    Goto(hash, layer, false, 0.0f, t, 0.0f, "Play");
}

void Animator::CrossFade(const std::string& name, float d, int layer, float offset, float transitionTime) {
    CrossFade(StringToHash(name), d, layer, offset, transitionTime);
}
void Animator::CrossFade(int hash, float d, int layer, float offset, float transitionTime) {
    // Duration and offset are fractions of the target state's length here, and seconds in
    // CrossFadeInFixedTime.
    Goto(hash, layer, false, d, offset, transitionTime, "CrossFade");
}
void Animator::CrossFadeInFixedTime(const std::string& name, float d, int layer, float offset,
                                    float transitionTime) {
    CrossFadeInFixedTime(StringToHash(name), d, layer, offset, transitionTime);
}
void Animator::CrossFadeInFixedTime(int hash, float d, int layer, float offset, float transitionTime) {
    Goto(hash, layer, true, d, offset, transitionTime, "CrossFadeInFixedTime");
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return Info(layer, layers_[layer].current, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount() || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return controller_ && layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const LayerRuntime& r = layers_[layer];
    info.duration = static_cast<float>(r.duration);
    // IsInTransition has confirmed a next state, and StartTransition sets one only with a duration
    // above zero, so the division is defined.
    info.normalizedTime = static_cast<float>(r.elapsed / r.duration);
    info.destinationHash = states_[layer][r.next].fullPathHash;
    return info;
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
    // During a fade this is still the clip of the state being left. It is null for a state without
    // a motion.
    if (!controller_ || layer < 0 || layer >= layerCount() || layers_[layer].current < 0) return nullptr;
    return states_[layer][layers_[layer].current].clip;
}

// --- parameters ---------------------------------------------------------------------------

const Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type,
                                           const char* caller) const {
    for (auto& p : params_)
        if (p.hash == hash) {
            // Bools and triggers share the field b, so either kind of accessor works on both.
            // Other mismatches log a warning and give null, which getters turn into false or 0 and
            // setters ignore.
            const bool triggerish = (type == AnimatorControllerParameterType::Bool ||
                                     type == AnimatorControllerParameterType::Trigger) &&
                                    (p.type == AnimatorControllerParameterType::Bool ||
                                     p.type == AnimatorControllerParameterType::Trigger);
            if (p.type == type || triggerish) return &p;
            Log::Warning(std::string("Animator.") + caller + ": parameter '" + p.name + "' of '" +
                         gameObject()->name() + "' is of another type");
            return nullptr;
        }
    Log::Warning(std::string("Animator.") + caller + ": parameter " + std::to_string(hash) +
                 " does not exist on '" + gameObject()->name() + "'");
    return nullptr;
}

Animator::Param* Animator::FindParam(int hash, AnimatorControllerParameterType type, const char* caller) {
    // The object itself is not const in this overload, so the cast only gives back the access the
    // caller already had.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type, caller));
}

namespace {
using PT = AnimatorControllerParameterType;
}  // namespace

bool Animator::GetBool(const std::string& n) const {
    return GetBool(StringToHash(n));
}
bool Animator::GetBool(int h) const {
    const Param* p = FindParam(h, PT::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetBool(const std::string& n, bool v) {
    SetBool(StringToHash(n), v);
}
void Animator::SetBool(int h, bool v) {
    if (Param* p = FindParam(h, PT::Bool, "SetBool")) p->b = v;
}
float Animator::GetFloat(const std::string& n) const {
    return GetFloat(StringToHash(n));
}
float Animator::GetFloat(int h) const {
    const Param* p = FindParam(h, PT::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetFloat(const std::string& n, float v) {
    SetFloat(StringToHash(n), v);
}
void Animator::SetFloat(int h, float v) {
    if (Param* p = FindParam(h, PT::Float, "SetFloat")) p->f = v;
}
int Animator::GetInteger(const std::string& n) const {
    return GetInteger(StringToHash(n));
}
int Animator::GetInteger(int h) const {
    const Param* p = FindParam(h, PT::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetInteger(const std::string& n, int v) {
    SetInteger(StringToHash(n), v);
}
void Animator::SetInteger(int h, int v) {
    if (Param* p = FindParam(h, PT::Int, "SetInteger")) p->i = v;
}
void Animator::SetTrigger(const std::string& n) {
    SetTrigger(StringToHash(n));
}
void Animator::SetTrigger(int h) {
    // The trigger stays set across frames until something clears it, such as a transition in
    // CheckTransitions that uses it as a condition.
    if (Param* p = FindParam(h, PT::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    ResetTrigger(StringToHash(n));
}
void Animator::ResetTrigger(int h) {
    if (Param* p = FindParam(h, PT::Trigger, "ResetTrigger")) p->b = false;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const int h = StringToHash(c.parameter);
    const Param* p = nullptr;
    for (auto& q : params_)
        if (q.hash == h) p = &q;
    // A condition on an unknown parameter fails in every mode, IfNot included, and unlike
    // FindParam logs nothing.
    if (!p) return false;
    const double value = p->type == PT::Float ? p->f : p->type == PT::Int ? p->i : (p->b ? 1 : 0);
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return p->b;
        case AnimatorConditionMode::IfNot:
            return !p->b;
        case AnimatorConditionMode::Greater:
            return value > c.threshold;
        case AnimatorConditionMode::Less:
            return value < c.threshold;
        case AnimatorConditionMode::Equals:
            return p->i == static_cast<int>(c.threshold);
        case AnimatorConditionMode::NotEqual:
            return p->i != static_cast<int>(c.threshold);
    }
    return false;
}

// --- advancing ----------------------------------------------------------------------------

namespace {
// Whether the exit time lies in [from, to): once for exit times of 1 and above, on every pass below.
bool ExitTimeCrossed(double exitTime, double from, double to) {
    // A step that stands still or runs backwards crosses no exit time.
    if (!(to > from)) return false;
    if (exitTime >= 1.0) return exitTime >= from && exitTime < to;
    // k is the first pass whose exit point is not before from. For exit time 0.75 and a step from
    // 1.7 to 1.8, k = ceil(0.95) = 1 and the point 1.75 is crossed. The lower limit of 0 leaves
    // out passes before the start.
    const double k = std::max(0.0, std::ceil(from - exitTime));
    return k + exitTime >= from && k + exitTime < to;
}
}  // namespace

void Animator::CheckTransitions(int layer, double from, double to) {
    AnimatorController* c = controller_.get();
    const AnimatorControllerLayer& data = c->layers[layer];
    const LayerRuntime& r = layers_[layer];
    auto taken = [&](const AnimatorStateTransition& t) {
        // With neither an exit time nor a condition there is nothing to wait for, and such a
        // transition is not taken at all.
        if (!t.hasExitTime && t.conditions.empty()) return false;
        if (t.hasExitTime && !ExitTimeCrossed(t.exitTime, from, to)) return false;
        for (auto& cond : t.conditions)
            if (!Holds(cond)) return false;
        return true;
    };
    const AnimatorStateTransition* chosen = nullptr;
    int destination = -1;
    // The conditions first: they only read, and most fail, where the destination is a search.
    for (auto& t : data.anyStateTransitions) {
        if (!taken(t)) continue;
        const int d = FindState(layer, StringToHash(t.destinationState));
        // An unsuitable destination moves on to the next candidate, so it does not block the
        // transitions after it.
        if (d < 0 || (!t.canTransitionToSelf && d == r.current)) continue;
        chosen = &t;
        destination = d;
        break;
    }
    if (!chosen)
        for (auto& t : data.states[r.current].transitions) {
            if (!taken(t)) continue;
            const int d = FindState(layer, StringToHash(t.destinationState));
            if (d < 0) continue;
            chosen = &t;
            destination = d;
            break;
        }
    if (!chosen) return;
    // Triggers are used up only once a transition with a known destination is chosen. One that
    // failed on another condition leaves them set for later frames.
    for (auto& cond : chosen->conditions) {
        const int h = StringToHash(cond.parameter);
        for (auto& p : params_)
            if (p.hash == h && p.type == PT::Trigger) p.b = false;
    }
    // A relative duration is measured against the state being left, whereas Goto measures it
    // against the state being entered.
    const double seconds = chosen->hasFixedDuration
                               ? chosen->duration
                               : static_cast<double>(chosen->duration) * states_[layer][r.current].length;
    StartTransition(layer, destination, seconds, chosen->offset, 0.0);
}

void Animator::AdvanceLayer(int layer, double dt) {
    LayerRuntime& r = layers_[layer];
    if (r.current < 0) return;
    const Ref<Animator> self(this);
    // Compared after each round of events. A handler may call Play or swap the controller, and r
    // may then describe another state or no longer exist.
    const uint64_t before = changes_;
    GameObject& go = *gameObject();
    const int current = r.current;
    const double from = r.time;
    const double to = from + Advance(layer, current, dt);
    // Stored before the events fire, so a handler that reads the state sees the new time, and a
    // time set by a handler is not overwritten afterwards.
    r.time = to;
    if (const AnimationClip* clip = states_[layer][current].clip) detail::FireClipEvents(*clip, from, to, go);
    if (!self || changes_ != before) return;  // an event handler changed the state
    if (r.next >= 0) {
        const int next = r.next;
        const double nextFrom = r.nextTime;
        const double nextTo = nextFrom + Advance(layer, next, dt);
        r.nextTime = nextTo;
        if (const AnimationClip* clip = states_[layer][next].clip)
            detail::FireClipEvents(*clip, nextFrom, nextTo, go);
        if (!self || changes_ != before) return;
        // The fade runs on the animator's own dt, without the speeds of the two states. The
        // absolute value lets it finish when the animator plays backwards.
        r.elapsed += std::fabs(dt);
        if (r.elapsed >= r.duration) {
            ++changes_;
            r.current = r.next;
            r.time = r.nextTime;
            r.next = -1;
            // Only the exit is queued, since the enter call of the new state was queued when the
            // fade began.
            Queue(false, layer, current, to);
        }
        // No transition is looked for during a fade or on the step that ends it; only a direct
        // call such as CrossFade can interrupt one.
        return;
    }
    CheckTransitions(layer, from, to);
}

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    const Ref<Animator> self(this);
    // Enter calls left by Bind or Play run before the first step, so a state is entered before it
    // is updated.
    RunQueued();
    if (!self || !controller_) return;
    const double dt = static_cast<double>(deltaTime) * speed_;
    // At zero speed or in paused time nothing advances, no transition is tested and no update
    // callback runs, though the queued calls above have.
    if (dt == 0 || !std::isfinite(dt)) return;
    for (int l = 0; l < layerCount(); ++l) {
        AdvanceLayer(l, dt);
        if (!self || !controller_) return;
    }
    // Written before the callbacks below so that they see this frame's pose. An event handler may
    // have disabled the animator meanwhile, hence the test.
    if (isActiveAndEnabled()) WritePose();
    RunQueued();
    const uint64_t binds = binds_;
    for (int l = 0; l < layerCount(); ++l) {
        // A copy, so that a callback that changes state does not alter which states are updated in
        // this layer. During a fade both the current and the next state get the call.
        const LayerRuntime r = layers_[l];
        for (int s : {r.current, r.next}) {
            if (s < 0) continue;
            const AnimatorStateInfo info = Info(l, s, s == r.current ? r.time : r.nextTime);
            for (size_t i = 0;; ++i) {
                // Tested again before each call, because the previous callback may have destroyed
                // the animator or rebuilt behaviours_.
                if (!self || binds_ != binds || i >= behaviours_[l][s].size()) break;
                StateMachineBehaviour* b = behaviours_[l][s][i].get();
                Guard(engine::TypeName(typeid(*b)), [&] { b->OnStateUpdate(this, info, l); });
            }
            if (!self || binds_ != binds) return;
        }
    }
}

}  // namespace engine
