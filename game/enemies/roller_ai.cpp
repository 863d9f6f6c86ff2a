/*
 * Drives a wheeled enemy through a cycle of finding a target, rolling to it, charging, striking
 * once and resting. Update reads the animator's speed factor, sets the moving trails and calls
 * RunFrame, while Step advances the state machine by one frame. The charge, strike and rest share
 * one timer, so each change between them sets it back to 0. The rolling factor runs from 0 to 1,
 * rises only in the Move state, and feeds both the movement and the animator's "Velocity". The
 * dash effect is borrowed from a pool and checked for ownership before each use.
 */
#include "game/enemies/roller_ai.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "game/combat/fx_pool.h"
#include "game/core/utility/animator_extention.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

// Only tuning values and scene references are registered; the timers, flags, clip lengths and
// speed factors are run state and start from their defaults.
void RollerAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_moveAcceleration", _moveAcceleration);
    f("_moveFade", _moveFade);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharge", _durationCharge);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_normalizedHitParticleStart", _normalizedHitParticleStart);
    f("_normalizedHitParticleEnd", _normalizedHitParticleEnd);
    f("_animateVelocity", _animateVelocity);
    f("warning", warning);
    f("hitParticle", hitParticle);
    f("hitTrails", hitTrails);
    f("movingTrails", movingTrails);
    f("movingTrailsPlayHeight", movingTrailsPlayHeight);
    f("HPBarOffset", HPBarOffset);
    f("dashType", dashType);
    f("dashFXPosition", dashFXPosition);
}

std::string RollerAI::TemplateFault() const {
    // Both durations are divisors in Step. Writing the test as a negated "greater than" also
    // rejects a NaN, which a plain "<= 0" would let through.
    if (!(_durationCharge > 0)) return "gives its RollerAI a charge of no length (_durationCharge)";
    if (!(_durationAttack > 0)) return "gives its RollerAI a strike of no length (_durationAttack)";
    const auto* enemy = gameObject()->GetComponent<class Enemy>();
    const engine::Animator* animator = enemy ? enemy->Animator() : nullptr;
    for (const char* clip : {"Charge", "Combo"})
        if (!AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, clip))
            return std::string("gives its RollerAI an animator without the clip \"") + clip + "\"";
    return {};
}

void RollerAI::Start() {
    // The ring is scaled with the attack distance so that it keeps matching the reach: a distance
    // of 2 gives 3.7 across x and z, with the height left at 1.
    if (engine::ParticleSystem* ring = warning.get())
        ring->transform()->SetLocalScale(
            engine::Vector3(1.85f * _distanceAttack, 1, 1.85f * _distanceAttack));
    if (engine::ParticleSystem* hit = hitParticle.get()) hit->gameObject()->SetActive(false);
    for (auto& trail : hitTrails)
        if (trail) trail->emitting = false;
    class Enemy* enemy = Enemy();
    // The bar's resting offset is saved before any strike moves it; each strike adds its curve to
    // this value rather than to the current one, so the lift cannot build up.
    hpBarOffsetDefault = enemy->_offsetHpBar;
    engine::Animator* animator = enemy->Animator();
    if (const auto* clip = AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, "Combo"))
        attackAnimRealLength = clip->length;
    if (const auto* clip = AnimatorExtention::GetAnimationClipFromAnimatorByName(animator, "Charge"))
        chargeAnimRealLength = clip->length;
    dashFx = Orvik::FX::FXPool::Instance()->Play(dashType, dashFXPosition, engine::QuaternionIdentity,
                                                 enemy->transform());
}

// A stored reference alone does not prove ownership. The item must be alive and still parented to
// this roller; otherwise the reference is dropped, so that later calls cannot stop or return an
// effect now used elsewhere.
Orvik::FX::FXItem* RollerAI::OwnDash() {
    Orvik::FX::FXItem* item = dashFx.get();
    if (item && item->gameObject()->IsAlive() && item->transform()->parent() == transform()) return item;
    dashFx = nullptr;
    return nullptr;
}

// Restarting an item that is still owned avoids taking a second one from the pool while the first
// hangs under the roller.
void RollerAI::PlayDash() {
    if (Orvik::FX::FXItem* item = OwnDash()) {
        item->Play();
        return;
    }
    dashFx = Orvik::FX::FXPool::Instance()->Play(dashType, dashFXPosition, engine::QuaternionIdentity,
                                                 transform());
}

void RollerAI::OnDestroy() {
    // At death the effect went back already; the roller's children go with it, so a dash still
    // under it is only stopped, never handed to the pool.
    if (class Enemy* enemy = Enemy(); enemy && enemy->IsDead()) return;
    // A roller removed while alive still owns its dash, which goes back here before it can be
    // destroyed along with the roller's children.
    if (Orvik::FX::FXItem* item = OwnDash()) item->ReturnToPool();
}

void RollerAI::OnDeath() {
    AI::OnDeath();
    // The zone set when the charge began may still stand, because death can cut off the strike
    // that would lift it. The ragdoll handler does the same for the same reason.
    RemoveTossForbidden();
    // The body is destroyed with its children some seconds on: the pool keeps the effect.
    if (Orvik::FX::FXItem* item = OwnDash()) Orvik::FX::FXPool::Instance()->Push(item);
    dashFx = nullptr;
}

void RollerAI::OnActiveRagdoll() {
    AI::OnActiveRagdoll();
    RemoveTossForbidden();
}

void RollerAI::Muve(engine::Vector3 direction) {
    class Enemy* enemy = Enemy();
    const float dt = enemy->DeltaTime();
    enemy->transform()->SetRotation(engine::LookRotation(direction));
    // The factor rises before the move, so a roller starting from rest already covers ground on
    // its first frame. At a factor of 0.5, a speed of 4 and a frame of 0.02 s, a unit direction
    // gives 0.04 units when the animation factor is 1.
    SpeedUp();
    enemy->transform()->Translate(
        direction * speed_accelerationMP * speed_animationMP * dt * enemy->Speed().Value(),
        engine::Space::World);
}

void RollerAI::ShowWarning(bool show) {
    if (engine::ParticleSystem* ring = warning.get()) {
        ring->gameObject()->SetActive(show);
        if (show) ring->Play();
    }
}

void RollerAI::ShowHit(bool show) {
    if (engine::ParticleSystem* hit = hitParticle.get()) {
        hit->gameObject()->SetActive(show);
        if (show) hit->Play();
    }
    // The trails only stop emitting.
    for (auto& trail : hitTrails)
        if (trail) trail->emitting = show;
}

void RollerAI::UpdateMovingTrails() {
    const bool moving = _state == State::Move;
    for (auto& trail : movingTrails) {
        engine::ParticleSystem* system = trail.get();
        if (!system) continue;
        // Trails play only near the ground, so a roller in the air leaves none. The isPlaying
        // checks keep a running system from being restarted on every frame.
        const bool play = moving && system->transform()->position().y < movingTrailsPlayHeight;
        if (play && !system->isPlaying()) system->Play();
        if (!play && system->isPlaying()) system->Stop();
    }
}

void RollerAI::Update() {
    class Enemy* enemy = Enemy();
    if (!enemy) return;
    // A dead roller never reaches RunFrame from here, so the ring and hit effects have to be
    // switched off before returning.
    if (enemy->IsDead()) {
        if (engine::ParticleSystem* ring = warning.get()) ring->gameObject()->SetActive(false);
        ShowHit(false);
        return;
    }
    engine::Animator* animator = enemy->Animator();
    const float speedMP = animator ? animator->GetFloat("speedMP") : 0;
    // A "speedMP" of 0, which is also used when there is no animator, counts as 1; otherwise the
    // factor would multiply all rolling down to nothing.
    speed_animationMP = speedMP == 0 ? 1 : speedMP;
    UpdateMovingTrails();
    RunFrame(-1);  // "Velocity" follows the rolling speed factor instead
}

void RollerAI::SpeedUp() {
    // MoveTowards stops exactly at 1. With an acceleration of 2, a start from rest takes half a
    // second of enemy time.
    speed_accelerationMP =
        engine::MoveTowards(speed_accelerationMP, 1, Enemy()->DeltaTime() * _moveAcceleration);
}

bool RollerAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    if (_state != State::Move) {
        if (Orvik::FX::FXItem* item = OwnDash()) item->Stop();
        // The factor fades instead of being cleared, so a roller that returns to Move early picks
        // up from what is left. At a fade of 2, full speed is gone after half a second.
        speed_accelerationMP = engine::MoveTowards(speed_accelerationMP, 0, enemy->DeltaTime() * _moveFade);
    }
    if (animator) animator->SetFloat("Velocity", speed_accelerationMP * _animateVelocity);
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) {
                _state = State::Move;
                PlayDash();
            }
            break;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                break;
            }
            ITarget* target = _target.get();
            const float d = enemy->DistanceTo(target);
            if (TargetIsHero()) {
                // The 0.1 margin matches the one passed to MoveToTarget below, so walking and
                // arrival agree: an approach distance of 1.5 starts the charge at 1.6.
                if (d <= target->ApproachDistance() + 0.1f) {
                    _state = State::Charge;
                    if (animator) animator->SetTrigger("Charge");
                    ShowWarning(true);
                    _timer = 0;
                    const float x = enemy->Position().x;
                    // The zone is fixed around the spot where the charge starts: at x 10 with a
                    // distance of 1 it spans 9 to 11.
                    SetTossForbidden(x - _distanceAttack, x + _distanceAttack);
                } else if (!enemy->FreezeMove) {
                    // Muve's roll on the walk of every kind, so that platforms are jumped too.
                    SpeedUp();
                    MoveToTarget(0.1f, speed_accelerationMP * speed_animationMP);
                }
            } else if (d <= enemy->ApproachDistance()) {
                // For a target other than the hero the momentum is cut at once, with no coasting,
                // and no charge follows.
                speed_accelerationMP = 0;
                _state = State::Wait;
            } else if (!enemy->FreezeMove) {
                Muve(enemy->Direction());
            }
            break;
        }
        case State::Charge:
            if (_timer > _durationCharge) {
                _state = State::Attack;
                engine::AudioManager::PlaySound("roller", 1);
                if (animator) animator->SetSpeed(1);
                _timer = 0;
                // Both flags are cleared for each strike; left set, they would suppress the hit
                // and its effects from the second strike on.
                _isAttackDone = false;
                _isHitParticlePlay = false;
                if (animator) animator->SetTrigger("Attack");
            } else {
                // The charge is fitted to nine tenths of its clip: a 1 s clip over 0.2 s plays at
                // 4.5, so the clip is not yet finished when "Attack" is triggered.
                if (animator) animator->SetSpeed(chargeAnimRealLength / _durationCharge * 0.9f);
                _timer += AttackDeltaTime();
            }
            break;
        case State::Attack: {
            // A freeze holds the timer too, so the strike later resumes at the same fraction.
            if (enemy->FreezeAttack) break;
            if (_timer > _durationAttack) {
                if (engine::ParticleSystem* ring = warning.get()) ring->gameObject()->SetActive(false);
                _timer = 0;
                _state = State::Cooldown;
                if (animator) animator->SetSpeed(1);
                break;
            }
            if (animator) animator->SetSpeed(attackAnimRealLength / _durationAttack);
            // The end test above has already returned for longer times, so this fraction stays
            // within 0 to 1 while the timer is not negative.
            const float t = _timer / _durationAttack;
            enemy->_offsetHpBar = hpBarOffsetDefault + engine::Vector3(0, 1, 0) * HPBarOffset.Evaluate(t);
            enemy->HPBarTrack();
            if (t > _normalizedHitParticleStart && !_isHitParticlePlay) {
                _isHitParticlePlay = true;
                ShowHit(true);
            }
            // The end fraction must lie above the start for the hit to be seen. With both at 0,
            // the effect is switched on and off within the same frame.
            if (t >= _normalizedHitParticleEnd) ShowHit(false);
            if (t > _normalizeDamage && !_isAttackDone) {
                if (HitTarget(_distanceAttack)) RemoveTossForbidden();
                // The flag is set whether or not the hit landed, so a miss is not tried again on
                // later frames. With 0.5 of a 0.2 s strike, the attempt comes just after 0.1 s.
                _isAttackDone = true;
            }
            _timer += AttackDeltaTime();
            break;
        }
        case State::Cooldown:
            // The delay is read again on every frame, so a change to it affects a rest already
            // under way. Rest runs on plain enemy time, unlike the charge and strike.
            if (_timer > enemy->DelayAttack().Value()) {
                _timer = 0;
                _state = State::FindTarget;
            } else {
                _timer += enemy->DeltaTime();
            }
            break;
        case State::Wait:
            if (HasLiveTarget()) {
                _state = State::Move;
                PlayDash();
            } else {
                _state = State::FindTarget;
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace Orvik::RuntimeFlow
