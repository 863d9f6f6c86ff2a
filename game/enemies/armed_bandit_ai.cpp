/*
 * Runs the armed bandit's fight as a state machine: RunFrame calls Step, which searches, walks in,
 * winds up, lunges and cools down, then searches again. One _timer measures wind-up, strike and
 * cooldown in turn, so it goes back to 0 before each of them begins. The swing effect can span
 * wind-up and strike, which is why death, ragdoll and flight have to stop it from outside Step.
 * Step's result decides whether RunFrame also does the queue spacing.
 */
#include "game/enemies/armed_bandit_ai.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/math/random.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

// The keys are strings of their own, so renaming a member does not rename its field. _weapon and
// the running state of a strike are not listed.
void ArmedBanditAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_batSoundNames", _batSoundNames);
    f("_crowbarSoundNames", _crowbarSoundNames);
    f("_maxDashDistance", _maxDashDistance);
    f("_dashSpeed", _dashSpeed);
    f("_dashCurve", _dashCurve);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharger", _durationCharger);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
    f("_swingRoot", _swingRoot);
    f("_swingStartTime", _swingStartTime);
    f("_swingEndTime", _swingEndTime);
    f("_weaponJoint", _weaponJoint);
}

void ArmedBanditAI::OnSetup() {
    _state = State::FindTarget;
    // Added only when absent, so a repeated set-up or a list that already names it gives no second
    // entry.
    if (std::find(invulnerabilityTypes.begin(), invulnerabilityTypes.end(), "AffectorStun") ==
        invulnerabilityTypes.end())
        invulnerabilityTypes.push_back("AffectorStun");
    class Enemy* enemy = Enemy();
    if (engine::Animator* animator = enemy ? enemy->Animator() : nullptr) animator->SetSpeed(0);
    // OnDeactiveRagdoll writes this pose back, so it has to be read before the first ragdoll moves
    // the joint.
    if (engine::Transform* joint = _weaponJoint.get()) {
        _weaponJointPos = joint->localPosition();
        _weaponJointRot = joint->localRotation();
    }
}

void ArmedBanditAI::RefindTarget() {
    AI::RefindTarget();
    // Runs even when the base kept the hero as target, so a queue member now ahead can take the
    // hero's place. With nobody found the target becomes null, and Move then falls back to
    // searching through Wait.
    _target = FindTarget();
}

void ArmedBanditAI::OnDeath() {
    AI::OnDeath();
    DestroySwing();
}

// The state itself is left alone: if Step next runs in Attack, timer 0 makes it begin a new strike
// from the enemy's present position instead of jumping back to the old starting point.
void ArmedBanditAI::OnActiveRagdoll() {
    DestroySwing();
    _isAttackDone = false;
    _timer = 0;
    _dashInProgress = false;
    _gettingCloser = false;
}

void ArmedBanditAI::OnDeactiveRagdoll() {
    if (engine::Transform* joint = _weaponJoint.get()) {
        joint->SetLocalPosition(_weaponJointPos);
        joint->SetLocalRotation(_weaponJointRot);
    }
}

void ArmedBanditAI::DestroySwing() {
    if (Orvik::FX::FXItem* swing = _swingFX.get())
        if (engine::ParticleSystem* particle = swing->Particle()) particle->Stop();
    _swingFX = nullptr;
}

std::string ArmedBanditAI::GetRandomSoundName() const {
    const std::vector<std::string>* names = _weapon == Weapon::Bat       ? &_batSoundNames
                                            : _weapon == Weapon::Crowbar ? &_crowbarSoundNames
                                                                         : nullptr;
    // The index below needs at least one entry. Step takes the empty name as "play nothing".
    if (!names || names->empty()) return {};
    return (*names)[engine::Random::Range(0, static_cast<int>(names->size()))];
}

// Called on every frame of the wind-up and the unfrozen strike. _swingFXPlayed stays true after
// the stop, so the swing cannot start twice in one strike; Move clears it for the next.
void ArmedBanditAI::SwingWindow(float time) {
    if (time > _swingStartTime && !_swingFXPlayed) {
        DestroySwing();
        _swingFX = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GangsterSwing, _swingRoot.get());
        _swingFXPlayed = true;
    }
    if (time > _swingEndTime && _swingFXPlayed) DestroySwing();
}

void ArmedBanditAI::Update() {
    RunFrame(_animateVelocity);
}

bool ArmedBanditAI::Step() {
    // The enemy is used unchecked, so it must exist by now; a missing animator only skips the
    // animation calls.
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
            _swingFXPlayed = false;
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            ITarget* target = _target.get();
            const float d = enemy->DistanceTo(target);
            if (TargetIsHero()) {
                // The trigger distance grows by the part of the lunge covered at the hit moment.
                // With reach 1, radius 0.3, approach distance 0.5 and a curve value of 0.8, d =
                // 0.9 gives a lunge of 0.4 and a limit of 0.6 + 0.32 = 0.92, so the strike starts;
                // at d = 1.2 the limit is 1.16 and the enemy walks on.
                const float lunge = std::min(d - target->ApproachDistance(), _maxDashDistance);
                if (d < _distanceAttack - enemy->Radius() - 0.1f +
                            lunge * _dashCurve.Evaluate(_normalizeDamage)) {
                    _timer = 0;
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        _state = _durationCharger != 0 ? State::Charge : State::Attack;
                        // Cleared on every strike, also without a wind-up: else only the first lands.
                        _isAttackDone = false;
                    } else {
                        _state = State::FirstAttack;
                    }
                } else if (!enemy->FreezeMove) {
                    WalkAlongDirection();
                }
                return true;
            }
            const float a = enemy->ApproachDistance();
            const float s = enemy->StartApproachDistance();
            // Two limits keep the enemy from stopping and starting at one distance behind a queue
            // member. With a = 1 and s = 0.5 it sets off beyond 1.6 and walks until below 1.1; in
            // between, _gettingCloser decides.
            if (d > a + s + 0.1f) {
                _gettingCloser = true;
            } else if (!_gettingCloser) {
                _state = State::Wait;
                return true;
            }
            if (d < a + 0.1f)
                _gettingCloser = false;
            else if (!enemy->FreezeMove)
                WalkAlongDirection();
            return true;
        }
        case State::Charge:
            // Attack only sets this flag, and only for a distance above 0. Left over from the last
            // strike, it would move an enemy already too close backwards.
            _dashInProgress = false;
            SwingWindow(_timer);
            if (_timer > _durationCharger) {
                _state = State::Attack;
                _isAttackDone = false;
                _timer = 0;
            } else {
                // The pose follows the timer: 0.1 of a 0.2 wind-up shows the middle of "Charge".
                // The division holds because Move skips this state when the duration is 0.
                if (animator) animator->Play("Charge", 0, _timer / _durationCharger);
                _timer += AttackDeltaTime();
            }
            return true;
        case State::Attack: {
            // The timer stands still meanwhile, so the strike goes on from the same point after
            // the freeze.
            if (enemy->FreezeAttack) return false;
            // Adding the wind-up keeps the swing's clock continuous: 0.1 into the strike after a
            // 0.2 wind-up counts as 0.3.
            SwingWindow(_timer + _durationCharger);
            ITarget* target = _target.get();
            if (_timer == 0) {
                _beginPositionDash = enemy->Position();
                // A target lost since the wind-up dashes the whole way, as a missing target's distance
                // would give, without the missing-target error line.
                _distanceToCharacterDash =
                    target
                        ? std::min(enemy->DistanceTo(target) - target->ApproachDistance(), _maxDashDistance)
                        : _maxDashDistance;
                if (_distanceToCharacterDash > 0) _dashInProgress = true;
                if (const std::string sound = GetRandomSoundName(); !sound.empty())
                    engine::AudioManager::PlaySound(sound, 1);
            }
            // A long lunge stretches the strike to keep to _dashSpeed: 2 units at speed 6 take
            // 0.33 instead of 0.2, while 0.6 units would need 0.1 and still take 0.2.
            const float length = std::max(_durationAttack, _distanceToCharacterDash / _dashSpeed);
            const float t = _timer / length;
            if (animator) animator->Play("Attack", 0, t);
            if (_dashInProgress)
                enemy->transform()->SetPosition(_beginPositionDash + enemy->Direction() *
                                                                         _distanceToCharacterDash *
                                                                         _dashCurve.Evaluate(t));
            else
                UpdatePosition(20);
            // Checked after the move, so the lunge ends on the frame it comes within approach
            // distance.
            if (target && enemy->DistanceTo(target) < target->ApproachDistance()) _dashInProgress = false;
            if (t > _normalizeDamage && !_isAttackDone) {
                HitTarget(_distanceAttack);
                // Set whether or not the hit was dealt: a miss is not tried again in the same
                // strike.
                _isAttackDone = true;
            }
            if (_timer > length) {
                _timer = 0;
                _isAttackDone = true;
                _state = State::Cooldown;
            } else {
                _timer += AttackDeltaTime();
            }
            return false;
        }
        case State::Cooldown:
            // Attack leaves the timer at 0, so this runs as the cooldown begins. Speed 1 lets
            // "State" play by itself, since OnSetup stopped the animator.
            if (_timer == 0 && animator) {
                animator->Play("State", 0);
                animator->SetSpeed(1);
            }
            StandingCooldown();
            return true;
        case State::Wait:
            // Decides only where to go on, so the walk or search resumes with the next step.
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
