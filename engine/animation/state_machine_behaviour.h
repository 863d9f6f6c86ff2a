#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to an animator state. Each animator makes its own instances from the state's
// factories. Enter runs when the state becomes current or the target of a transition; exit when
// the transition out of it ends (the layer's current state is already the new one); update once
// per advancing animator update while the state plays.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

}  // namespace engine
