/*
 * Drives a melee enemy through FindTarget, Move, FirstAttack, Charge, Attack and Cooldown, with
 * Wait as the stop when it loses its live target or stands behind another enemy. Step switches on
 * _state and measures the wind-up and the strike with the one _timer. StartWindUp raises the
 * telegraph and the toss-forbidden range, and LandHit takes both down, as does OnDeath.
 */
#include "game/enemies/thug_ai.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/transform.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void ThugAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharger", _durationCharger);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
    f("_hit", _hit);
    f("_hitOffset", _hitOffset);
    f("_aim", _aim);
    f("waitForAttack", waitForAttack);
}

std::string ThugAI::TemplateFault() const {
    return _aim ? std::string() : "gives its ThugAI no telegraph (_aim)";
}

void ThugAI::Update() {
    RunFrame(_animateVelocity);
}

// Leaves _timer alone: Move sets it to zero right after the call, and Charge counts from there.
void ThugAI::StartWindUp() {
    if (ThugAim* aim = _aim.get()) aim->BeginAim();
    _state = State::Charge;
    SetTossForbiddenTowardsTarget(_distanceAttack);
    if (engine::Animator* animator = Enemy()->Animator()) animator->SetTrigger("Charge");
    engine::AudioManager::PlaySound("man_hammer_up", 1);
}

void ThugAI::LandHit() {
    engine::AudioManager::PlaySound("man_hammer_hit", 1);
    HitTarget(_distanceAttack);
    if (_hit != Orvik::FX::FXType::None) {
        engine::Transform* t = transform();
        // The offset is in the thug's own axes, so turning the thug carries the effect round to
        // the side it faces.
        Orvik::FX::FXPool::Instance()->Play(_hit, t->position() + t->rotation() * _hitOffset,
                                            engine::LookRotation(t->forward()));
    }
    if (ThugAim* aim = _aim.get()) aim->EndAim();
    _isAttackDone = true;
    RemoveTossForbidden();
}

bool ThugAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            break;
        case State::Move: {
            if (!HasLiveTarget()) {
                // Wait lasts one step: on the next it goes back to Move if a target is live, else
                // to FindTarget.
                _state = State::Wait;
                return false;
            }
            ITarget* target = _target.get();
            if (TargetIsHero()) {
                // An attack starts only when MoveToTarget returns false and walking is not frozen,
                // so a freeze on movement alone cannot set one off.
                if (!MoveToTarget(0.1f) && !enemy->FreezeMove) {
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        // Charge divides by _durationCharger, so a zero wind-up must skip that
                        // state.
                        if (_durationCharger != 0) {
                            StartWindUp();
                        } else {
                            _state = State::Attack;
                            // Cleared on every strike, also without a wind-up: else only the first lands.
                            _isAttackDone = false;
                        }
                    } else {
                        _state = State::FirstAttack;
                    }
                    _timer = 0;
                }
            } else if (enemy->DistanceTo(target) > target->ApproachDistance()) {
                if (!enemy->FreezeMove) WalkAlongDirection();
            } else {
                _state = State::Wait;
            }
            break;
        }
        case State::Charge:
            if (_timer > _durationCharger) {
                if (waitForAttack) {
                    // The timer stands still during the hold, so NormalizedTime stays above 1 and
                    // clearing waitForAttack releases the strike on the next step.
                    if (animator) animator->SetSpeed(0);
                } else {
                    if (animator) animator->SetSpeed(1);
                    _isAttackDone = false;
                    _timer = 0;
                    _state = State::Attack;
                }
            } else {
                if (animator) animator->Play("Charge", 0, _timer / _durationCharger);
                _timer += AttackDeltaTime();
                // Renewed on each charging frame, since the target may move.
                SetTossForbiddenTowardsTarget(_distanceAttack);
            }
            break;
        case State::Attack:
            if (enemy->FreezeAttack) break;
            if (_timer > _durationAttack) {
                OnAttackEnd.Invoke();
                _timer = 0;
                _state = State::Cooldown;
            } else {
                const float t = _timer / _durationAttack;
                if (animator) animator->Play("Attack", 0, t);
                // With _durationAttack 0.2 and _normalizeDamage 0.5 the hit lands on the first
                // frame whose timer is past 0.1; LandHit then sets _isAttackDone, so later frames
                // of this strike pass it by.
                if (t > _normalizeDamage && !_isAttackDone) LandHit();
                _timer += AttackDeltaTime();
            }
            break;
        case State::Cooldown:
            CreepingCooldown();
            break;
        case State::Wait:
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            break;
        case State::FirstAttack:
            CreepingFirstWait(enemy->DeltaTime());
            break;
        default:
            break;
    }
    return true;
}

void ThugAI::OnDeath() {
    if (ThugAim* aim = _aim.get()) aim->EndAim();
    RemoveTossForbidden();
}

void ThugAI::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    RemoveTossForbidden();
}

}  // namespace Orvik::RuntimeFlow
