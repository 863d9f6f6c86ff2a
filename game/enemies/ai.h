#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "game/combat/i_target.h"

namespace Orvik::RuntimeFlow {

class Affector;
class Enemy;

// The behaviour base of every enemy kind, on the enemy's object beside its Enemy. So far only
// what status effects ask of it: its state, timer and target, the reset a stun ends with and the
// hook told of new effects; the kinds' state machines and the shared movement join with the
// enemies' own work.
class AI : public engine::Behaviour {
public:
    // Stored as numbers; the kinds give the states their meaning.
    enum class State : int {
        FindTarget = 0,
        Move = 1,
        Charge = 2,
        Attack = 3,
        SuperAttack = 4,
        Cooldown = 5,
        Wait = 6,
        FirstAttack = 7,
        WaitLanding = 8,
        Landing = 9,
        RecoverAfterLanding = 10,
        ChangingSide = 11,
        Appear = 12,
        Appearing = 13,
        Disappear = 14,
        Armor = 15,
        ArmorTransition = 16,
        FlyUp = 17,
        FlyDown = 18,
    };
    ENGINE_ENUM_NAMES_FRIEND(State, FindTarget, Move, Charge, Attack, SuperAttack, Cooldown, Wait,
                             FirstAttack, WaitLanding, Landing, RecoverAfterLanding, ChangingSide, Appear,
                             Appearing, Disappear, Armor, ArmorTransition, FlyUp, FlyDown)

    State AIState() const { return _state; }
    // The Enemy of the same object, looked up on first use.
    class Enemy* Enemy();
    ITarget* Target() const { return _target.get(); }
    void SetTarget(ITarget* target) { _target = target; }

    // Back to the start: timer 0, FindTarget, the animator cross-fading to "State" over 0.2 of
    // its length, no target.
    virtual void ResetState();
    // A new status effect on the enemy; the base does nothing.
    virtual void OnAddAffector(Affector* affector);

protected:
    engine::Ref<class Enemy> _enemy;
    engine::Ref<ITarget> _target;
    float _timer = 0;
    State _state = State::FindTarget;
};

}  // namespace Orvik::RuntimeFlow
