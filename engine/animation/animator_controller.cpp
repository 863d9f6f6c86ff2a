/*
 * Maps controller data to named fields, checks it as a whole, and builds the behaviour instances
 * that states run. Reflection descends from the controller through layers and states to
 * transitions and conditions, which refer to states, clips and parameters by plain name. Nothing
 * links those names while fields are visited, so a dangling one goes unnoticed until Validate
 * looks it up. Validate changes nothing and throws at the first fault, going through clips, then
 * parameters, then layers.
 */
#include "engine/animation/animator_controller.h"

#include <set>

#include "engine/assets/fields.h"
#include "engine/assets/type_family.h"
#include "engine/core/exception.h"

namespace engine {

// The quoted strings here and in the other Reflect methods are the field names data uses, so
// renaming one stops existing files from matching, while renaming a member does not.
void AnimatorControllerParameter::Reflect(Fields& f) {
    f("name", name);
    f("type", type);
    f("defaultFloat", defaultFloat);
    f("defaultInt", defaultInt);
    f("defaultBool", defaultBool);
}

void AnimatorCondition::Reflect(Fields& f) {
    f("mode", mode);
    f("parameter", parameter);
    f("threshold", threshold);
}

void AnimatorStateTransition::Reflect(Fields& f) {
    f("destinationState", destinationState);
    f("conditions", conditions);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("hasFixedDuration", hasFixedDuration);
    f("duration", duration);
    f("offset", offset);
    f("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Reflect(Fields& f) {
    f("name", name);
    f("tag", tag);
    f("motion", motion);
    f("speed", speed);
    f("speedParameter", speedParameter);
    f("transitions", transitions);
    // The key differs from the member: "behaviours" in data fills behaviourTemplates. The member
    // called behaviours holds factories, which are functions added by code and are not reflected.
    f("behaviours", behaviourTemplates);
}

// Each call builds a new set owned by the caller, so instances share no object with the templates.
// Factory-made ones come first, and null templates are skipped, so the result can be shorter than
// the two lists together.
std::vector<std::unique_ptr<StateMachineBehaviour>> AnimatorState::MakeBehaviours() const {
    std::vector<std::unique_ptr<StateMachineBehaviour>> made;
    for (auto& factory : behaviours) made.push_back(factory());
    for (auto& prototype : behaviourTemplates) {
        if (!prototype) continue;
        // Read from data, so its type is registered and concrete.
        const auto& entry = detail::Family<StateMachineBehaviour>::Get().Of(*prototype);
        using Kinds = detail::Family<StateMachineBehaviour>;
        // Create knows only the registered type; the prototype's field values arrive with
        // CopyRecord below. Holding the object in a unique_ptr first frees it if the copy throws.
        std::unique_ptr<StateMachineBehaviour> copy(Kinds::Create(entry));
        CopyContext context;
        detail::CopyRecord(Kinds::Derived(entry, copy.get()), Kinds::Derived(entry, prototype.get()),
                           entry.size, entry.reflect, context);
        made.push_back(std::move(copy));
    }
    return made;
}

void AnimatorControllerLayer::Reflect(Fields& f) {
    f("name", name);
    f("defaultState", defaultState);
    f("states", states);
    f("anyStateTransitions", anyStateTransitions);
    f("defaultWeight", defaultWeight);
}

void AnimatorController::Reflect(Fields& f) {
    f("parameters", parameters);
    f("layers", layers);
    f("animationClips", animationClips);
}

// Exact, case-sensitive match, null when absent. The pointer goes into the animationClips vector,
// so adding or removing clips can leave it dangling.
const AnimationClip* AnimatorController::FindClip(const std::string& name) const {
    for (auto& c : animationClips)
        if (c.name == name) return &c;
    return nullptr;
}

void AnimatorController::Validate() const {
    // A controller from a file is named by its path, so the message says which file to fix.
    const std::string who = "AnimatorController '" + (assetPath().empty() ? name() : assetPath()) + "': ";
    // Throws and so never returns, which lets later checks use a pointer right after testing it
    // for null.
    auto fail = [&](const std::string& what) { throw Exception(who + what); };
    std::set<std::string> clipNames;
    for (auto& c : animationClips) {
        if (!clipNames.insert(c.name).second) fail("clip '" + c.name + "' is listed twice");
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // lengths.
        if (!(c.length > 0)) fail("clip '" + c.name + "' needs a length above 0");
        for (auto& e : c.events)
            if (e.functionName.empty()) fail("clip '" + c.name + "' has an event without a function name");
        for (auto& curve : c.transforms) {
            const std::string where = "clip '" + c.name + "', curve '" + curve.name + "': ";
            if (curve.name.empty()) fail("clip '" + c.name + "' has a transform curve without a name");
            // Equal neighbouring times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at
            // the third key. Lists of no or one key pass without a comparison.
            auto ascending = [](const auto& keys) {
                for (size_t i = 1; i < keys.size(); ++i)
                    if (keys[i].time < keys[i - 1].time) return false;
                return true;
            };
            if (!ascending(curve.positions)) fail(where + "position keys are not in time order");
            if (!ascending(curve.rotations)) fail(where + "rotation keys are not in time order");
        }
    }
    auto param = [&](const std::string& n) -> const AnimatorControllerParameter* {
        for (auto& p : parameters)
            if (p.name == n) return &p;
        return nullptr;
    };
    std::set<std::string> paramNames;
    for (auto& p : parameters)
        if (!paramNames.insert(p.name).second) fail("parameter '" + p.name + "' is listed twice");
    if (layers.empty()) fail("it has no layer");
    for (auto& layer : layers) {
        const std::string where = "layer '" + layer.name + "': ";
        if (layer.states.empty()) fail(where + "it has no state");
        // Made afresh for each layer, so two layers may use the same state name, and destinations
        // resolve only within their own layer.
        std::set<std::string> stateNames;
        for (auto& s : layer.states) {
            if (s.name.empty()) fail(where + "a state has no name");
            if (!stateNames.insert(s.name).second) fail(where + "state '" + s.name + "' is listed twice");
            if (!s.motion.empty() && !FindClip(s.motion))
                fail(where + "state '" + s.name + "' uses clip '" + s.motion +
                     "', which the controller lacks");
            if (!s.speedParameter.empty()) {
                auto* p = param(s.speedParameter);
                if (!p || p->type != AnimatorControllerParameterType::Float)
                    fail(where + "state '" + s.name + "' needs a float parameter '" + s.speedParameter + "'");
            }
        }
        if (!layer.defaultState.empty() && !stateNames.count(layer.defaultState))
            fail(where + "default state '" + layer.defaultState + "' does not exist");
        // Runs only after the state loop has filled stateNames, so a transition may name a state
        // listed after its source. The `from` text serves the message alone.
        auto checkTransition = [&](const AnimatorStateTransition& t, const std::string& from) {
            const std::string what =
                where + "transition from '" + from + "' to '" + t.destinationState + "': ";
            if (!stateNames.count(t.destinationState)) fail(what + "no such destination state");
            if (!t.hasExitTime && t.conditions.empty()) fail(what + "it needs a condition or an exit time");
            for (auto& c : t.conditions) {
                auto* p = param(c.parameter);
                if (!p) fail(what + "parameter '" + c.parameter + "' does not exist");
                using M = AnimatorConditionMode;
                using T = AnimatorControllerParameterType;
                const bool boolish = p->type == T::Bool || p->type == T::Trigger;
                // If and IfNot take Bool or Trigger, Greater and Less take Float or Int, and the
                // remaining modes take Int alone. Greater on an Int passes, for example, but
                // Equals on a Float is refused.
                const bool ok = (c.mode == M::If || c.mode == M::IfNot)       ? boolish
                                : (c.mode == M::Greater || c.mode == M::Less) ? !boolish
                                                                              : p->type == T::Int;
                if (!ok) fail(what + "parameter '" + c.parameter + "' does not suit the condition");
            }
        };
        for (auto& t : layer.anyStateTransitions) checkTransition(t, "Any State");
        for (auto& s : layer.states)
            for (auto& t : s.transitions) checkTransition(t, s.name);
    }
}

}  // namespace engine
