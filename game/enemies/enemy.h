#pragma once

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/combat/parametr.h"

namespace Orvik::RuntimeFlow {

class AI;

// The actor on every enemy object. So far its dead flag, which the level's waits read, and what
// a slow and a stun act on (attack speed, the freeze flags, its own time factor, its behaviour);
// the other stats, damage intake, side queue and clock join with the enemy's own work.
class Enemy : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_animator", _animator); }

    bool IsDead() const { return isDead; }
    void SetIsDead(bool dead) { isDead = dead; }

    engine::Animator* Animator() const { return _animator.get(); }
    // The behaviour component of the same object, looked up on first use and then kept.
    class AI* AI();
    // The attack-speed stat: the enemy's attack timers advance by its own time × its value.
    Parametr& SpeedAttack() { return _speedAttack; }
    // Stops the running time-factor tween, then tweens FactorDeltaTime from where it is to
    // `target` over `duration` seconds (a stun takes it to 0, a slow to its overall speed).
    void DoFactorDeltaTime(float target, float duration);
    // Clears the finisher-stun ability's stun-stack marker when the enemy holds one; the marker
    // joins with that ability, so none is held yet.
    void HideStunStacks() {}

    bool isDead = false;
    engine::Ref<engine::Animator> _animator;  // the body's animator
    Parametr _speedAttack{ParametrType::SpeedAttack};
    bool FreezeMove = false;    // while set its behaviour does not move it
    bool FreezeAttack = false;  // while set its behaviour starts no attack
    float FactorDeltaTime = 1;  // its own time factor

private:
    engine::Ref<class AI> _ai;
    engine::Tween _factorDeltaTimeTweener;
};

}  // namespace Orvik::RuntimeFlow
