/*
 * Drives the bare-handed bandit and the punk through one state machine, run by RunFrame: approach
 * with MoveToTarget, optional wind-up, timed strike, creeping cooldown, new search. Alongside the
 * states it keeps a range in which the hero may throw no prop, set as a strike is prepared and
 * lifted by a dealt hit or death, and for the bandit also by a ragdoll. punk_ switches the few
 * steps where the two kinds differ.
 */
#include "game/enemies/bandit_ai.h"

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void BanditAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharger", _durationCharger);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
}

void BanditAI::Update() {
    RunFrame(_animateVelocity);
}

// Fixed around the position at the moment of the call: at x = 5 with reach 1 it covers 4 to 6 and
// does not follow the enemy afterwards.
void BanditAI::SetRange() {
    const float x = Enemy()->Position().x;
    SetTossForbidden(x - _distanceAttack, x + _distanceAttack);
}

bool BanditAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            break;
        case State::Move:
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            if (TargetIsHero()) {
                // Arrival counts also while frozen in place, at a platform spot for one.
                if (!MoveToTarget(0.1f)) {
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        // With a wind-up both kinds set the range; without one only the punk does.
                        // An arrival that leads into the first wait sets none yet.
                        if (_durationCharger != 0) {
                            _state = State::Charge;
                            SetRange();
                        } else {
                            _state = State::Attack;
                            // Cleared on every strike, also without a wind-up: else only the first lands.
                            _isAttackDone = false;
                            if (punk_) SetRange();
                        }
                    } else {
                        _state = State::FirstAttack;
                    }
                    // Whichever state was chosen above starts its count from 0.
                    _timer = 0;
                }
            } else if (!MoveToTarget(0)) {
                _state = State::Wait;
            }
            break;
        case State::Charge:
            if (_timer > _durationCharger) {
                _isAttackDone = false;
                _timer = 0;
                _state = State::Attack;
            } else {
                if (animator) animator->CrossFade("Charge", 0.1f, 0, _timer / _durationCharger);
                _timer += AttackDeltaTime();
            }
            break;
        case State::Attack: {
            // The bandit's timer stands still while frozen. The punk's runs on, so a freeze that
            // lasts until the strike is over costs it the hit.
            if (enemy->FreezeAttack && !punk_) break;
            // Tested before the pose is set, so t does not pass 1.
            if (_timer > _durationAttack) {
                _timer = 0;
                _state = State::Cooldown;
                break;
            }
            const float t = _timer / _durationAttack;
            if (animator) animator->CrossFade("Attack", 0.1f, 0, t);
            // With the defaults 0.2 and 0.5 the hit falls on the first unfrozen frame with the
            // timer above 0.1.
            if (t > _normalizeDamage && !_isAttackDone && !enemy->FreezeAttack) {
                // Only a dealt hit lifts the range here; a miss leaves it standing but still uses
                // up the strike.
                if (HitTarget(_distanceAttack)) RemoveTossForbidden();
                _isAttackDone = true;
            }
            _timer += AttackDeltaTime();
            break;
        }
        case State::Cooldown:
            CreepingCooldown();
            break;
        case State::Wait:
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            break;
        case State::FirstAttack:
            // The engine's frame time: a stun does not stop this wait.
            CreepingFirstWait(static_cast<float>(engine::Time::deltaTime()));
            break;
        default:
            break;
    }
    // Frozen and unhandled states keep the queue spacing too; only losing the target in Move skips
    // it.
    return true;
}

void BanditAI::OnDeath() {
    AI::OnDeath();
    // Otherwise the range of a dead enemy would go on barring the hero's throws.
    RemoveTossForbidden();
}

void BanditAI::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    RemoveTossForbidden();
}

}  // namespace Orvik::RuntimeFlow
