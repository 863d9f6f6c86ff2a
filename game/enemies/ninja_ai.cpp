/*
 * Drives a melee fighter that runs at the hero and lands a series of dashing strikes. Step moves
 * through finding a target, walking, an optional first wait, the wind-up, the strikes and the
 * cooldown; StartStrikes arms a series and StrikeStep plays it one frame at a time. The states
 * share _timer, so whoever enters a timed state clears it first. The dash is held in
 * _distanceToCharacterDash and _beingPositionDash, which belong to one strike and are taken anew
 * for the next.
 */
#include "game/enemies/ninja_ai.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void NinjaAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_countAttack", _countAttack);
    f("_dashDistance", _dashDistance);
    f("_dashSpeed", _dashSpeed);
    f("_dashFX0", _dashFX0);
    f("_dashFX1", _dashFX1);
    f("_dashCurve", _dashCurve);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharger", _durationCharger);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
    f("_swingOffset", _swingOffset);
    f("_punchOffset", _punchOffset);
}

std::string NinjaAI::TemplateFault() const {
    // A strike lasts at least dash / _dashSpeed: at 0 it never ends.
    return _dashSpeed == 0 ? "gives its NinjaAI a dash speed of 0 (_dashSpeed)" : std::string();
}

void NinjaAI::OnSetup() {
    _state = State::FindTarget;
    // The word class is needed because the member function Enemy() hides the type of the same name
    // in here.
    class Enemy* enemy = Enemy();
    if (engine::Animator* animator = enemy ? enemy->Animator() : nullptr) animator->SetSpeed(0);
}

void NinjaAI::RefindTarget() {
    AI::RefindTarget();
    _target = FindTarget();
}

void NinjaAI::OnDeath() {
    AI::OnDeath();
    RemoveTossForbidden();
}

void NinjaAI::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    RemoveTossForbidden();
}

void NinjaAI::Update() {
    RunFrame(_animateVelocity);
}

void NinjaAI::StartStrikes() {
    _state = State::Attack;
    _isAttackDone = false;
    _leftAttacks = _countAttack;
    // Coming from Charge, _timer is already past _durationCharger; left as it is, it could end the
    // first strike before it shows.
    _timer = 0;
}

// Plays one frame of the current strike. Every path returns false, so the spacing step is skipped
// for as long as the series lasts. FreezeAttack returns before _timer advances, which pauses the
// strike and lets it go on from the same point.
bool NinjaAI::StrikeStep() {
    class Enemy* enemy = Enemy();
    if (enemy->FreezeAttack || _leftAttacks < 1) return false;
    ITarget* target = _target.get();
    // The gap left to the target's approach distance, capped at _dashDistance; zero or negative
    // means no dash.
    const float dash =
        target ? std::min(_dashDistance, enemy->DistanceTo(target) - target->ApproachDistance()) : 0;
    // A long dash stretches the strike: with the defaults, a dash of 2 takes 2 / 6 = 0.33 s
    // instead of 0.2 s, while a dash of 0.6 needs 0.1 s and leaves the 0.2 s.
    const float length = std::max(_durationAttack, dash / _dashSpeed);
    // A stored length of 0 means no dash has begun, so start point and length are taken once and
    // stay fixed while the ninja moves.
    if (dash > 0 && _distanceToCharacterDash == 0) {
        _distanceToCharacterDash = dash;
        _beingPositionDash = enemy->Position();
        // Shorter dashes still move the ninja, but without particles or a toss-forbidden range.
        if (dash > 0.2f) {
            // Over the dash's path.
            const float x = _beingPositionDash.x;
            const float end = x + engine::Sign(enemy->Direction().x) * dash;
            // Facing left puts the end below the start, hence the min and max: from x 5 with a
            // dash of 2 the range is 3 to 5.
            SetTossForbidden(std::min(x, end), std::max(x, end));
            if (engine::ParticleSystem* fx = _dashFX0.get()) fx->Play();
            if (engine::ParticleSystem* fx = _dashFX1.get()) fx->Play();
        }
    }
    if (_timer > length) {
        _isAttackDone = false;
        --_leftAttacks;
        // Back to 0 so that the next strike can measure a dash of its own from where this one
        // ended.
        _distanceToCharacterDash = 0;
        _timer = 0;
        if (_leftAttacks < 1) _state = State::Cooldown;
        return false;
    }
    const float t = _timer / length;
    if (engine::Animator* animator = enemy->Animator()) animator->Play("Attack", 0, t);
    Orvik::FX::FXPool* pool = Orvik::FX::FXPool::Instance();
    // _isAttackDone is tested too because the hit moment clears _swingActive; without it a second
    // swing would play in the same strike.
    if (!_swingActive && t > _swingOffset && !_isAttackDone) {
        _swingActive = true;
        pool->Play(Orvik::FX::FXType::SwingNinja, {0, 0, 0}, engine::QuaternionIdentity, transform());
    }
    // Computed from the stored start each frame, not added up, so the path does not depend on the
    // frame rate.
    if (_distanceToCharacterDash > 0)
        enemy->transform()->SetPosition(_beingPositionDash + enemy->Direction() * _distanceToCharacterDash *
                                                                 _dashCurve.Evaluate(t));
    if (t > _normalizeDamage && !_isAttackDone) {
        if (HitTarget(_distanceAttack)) {
            // The punch effect sits on the left leg if the ragdoll has that bone, else at the
            // enemy's position, then moves -1 in z and _punchOffset forwards.
            engine::Vector3 at = enemy->Position();
            if (::Ragdoll* ragdoll = enemy->Ragdoll())
                if (::Ragdoll::Bone* leg = ragdoll->GetBone(BoneType::LeftLeg)) at = leg->Position();
            at += engine::Vector3(0, 0, -1) +
                  engine::Vector3(1, 0, 0) * engine::Sign(enemy->Direction().x) * _punchOffset;
            pool->Play(Orvik::FX::FXType::PunchNinja, at, engine::QuaternionIdentity);
            RemoveTossForbidden();
        }
        _swingActive = false;
        // Set on a hit and on a miss alike: each strike gets one try at the target.
        _isAttackDone = true;
    }
    _timer += AttackDeltaTime();
    return false;
}

bool NinjaAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) {
                _state = State::Move;
                if (animator) animator->Play("State", 0, 0);
            }
            return true;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            ITarget* target = _target.get();
            const float d = enemy->DistanceTo(target);
            if (TargetIsHero()) {
                // The 0.1 is slack for arriving: a target with approach distance 1 is reached at
                // 1.1. A dash longer than that needs the gap to widen afterwards, as when the hero
                // backs off during the wind-up.
                if (d <= target->ApproachDistance() + 0.1f) {
                    _timer = 0;
                    // The first attack waits in FirstAttack unless the enemy has no first delay or
                    // that wait is already behind it.
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        if (_durationCharger != 0)
                            _state = State::Charge;
                        else
                            StartStrikes();
                    } else {
                        _state = State::FirstAttack;
                    }
                } else if (!enemy->FreezeMove) {
                    WalkAlongDirection();
                }
            } else if (d > enemy->ApproachDistance()) {
                if (!enemy->FreezeMove) WalkAlongDirection();
            } else {
                _state = State::Wait;
            }
            return true;
        }
        case State::Charge:
            if (_timer > _durationCharger) {
                StartStrikes();
            } else {
                // Move skips this state when _durationCharger is 0, which the division relies on.
                if (animator) animator->Play("Charge", 0, _timer / _durationCharger);
                _timer += AttackDeltaTime();
            }
            return true;
        case State::Attack:
            return StrikeStep();
        case State::Cooldown:
            StandingCooldown();
            return true;
        case State::Wait:
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            return true;
        case State::FirstAttack:
            StandingFirstWait(true);
            return true;
        default:
            return false;
    }
}

}  // namespace Orvik::RuntimeFlow
