/*
 * Drives a melee enemy through a state machine: find a target, walk to it, wind up, strike, cool
 * down, and wait behind another enemy when that is the target. Step() advances the current state,
 * and StrikeStep() plays out the timed hits of a strike. The wind-up, strike and cooldown share
 * _timer, so each hands it on at zero. The death and ragdoll hooks can cut in at any state, so
 * they clear the telegraph, the swing effect and the toss ban themselves.
 */
#include "game/enemies/gangster_ai.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void GangsterAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("chargeDuration", chargeDuration);
    f("attackDistance", attackDistance);
    f("attackDuration", attackDuration);
    f("attacks", attacks);
    f("hit", hit);
    f("hitOffset", hitOffset);
    f("batSwingRoot", batSwingRoot);
    f("clubSwingRoot", clubSwingRoot);
    f("swingRoot", swingRoot);
    f("cooldownTime", cooldownTime);
    f("aim", aim);
    f("weaponJoint", weaponJoint);
    f.Method("PlayHaptics", &GangsterAI::PlayHaptics);
}

// An empty string means no fault. The telegraph is tested first, so a template lacking both
// reports just that.
std::string GangsterAI::TemplateFault() const {
    if (!aim) return "gives its GangsterAI no telegraph (aim)";
    if (attacks.empty()) return "gives its GangsterAI no attacks";
    return {};
}

void GangsterAI::OnSetup() {
    if (ThugAim* telegraph = aim.get())
        if (engine::ParticleSystem* particle = telegraph->Particle()) {
            // Only z is stretched, to make the telegraph's length follow attackDistance. It is
            // assigned, not multiplied, so a repeated setup does not make it grow.
            engine::Vector3 scale = particle->transform()->localScale();
            scale.z = attackDistance / ZScaleDivider;
            particle->transform()->SetLocalScale(scale);
        }
    // Records the weapon's rest pose for OnDeactiveRagdoll(), which writes it back
    // unconditionally; setup must therefore come before any ragdoll.
    if (engine::Transform* joint = weaponJoint.get()) {
        weaponJointPos = joint->localPosition();
        weaponJointRot = joint->localRotation();
    }
    AI::OnSetup();
}

// Without clearing isAttackDone, the next strike would deal no damage, as StrikeStep() skips
// attacks already done.
void GangsterAI::ResetAttacks() {
    currentAttackIndex = 0;
    for (Attack& attack : attacks) attack.isAttackDone = false;
}

// Emptying the pair makes a second call harmless and lets StrikeStep() play the next swing, which
// it does only when none is held.
void GangsterAI::DestroySwing() {
    if (Orvik::FX::FXItem* item = swingFX.second.get()) Orvik::FX::FXPool::Instance()->Push(item);
    swingFX = {0.0f, nullptr};
}

void GangsterAI::OnDeath() {
    if (ThugAim* telegraph = aim.get()) telegraph->EndAim();
    DestroySwing();
    RemoveTossForbidden();
}

// A strike cut short here never reaches its end in Step(), so the series is rewound now.
void GangsterAI::OnActiveRagdoll() {
    if (ThugAim* telegraph = aim.get()) telegraph->EndAim();
    DestroySwing();
    ResetAttacks();
    RemoveTossForbidden();
}

void GangsterAI::OnDeactiveRagdoll() {
    if (engine::Transform* joint = weaponJoint.get()) {
        joint->SetLocalPosition(weaponJointPos);
        joint->SetLocalRotation(weaponJointRot);
    }
}

void GangsterAI::Update() {
    RunFrame(-1);  // its controller has no walk speed
}

// The pose and the hits both come from _timer as a fraction of attackDuration, so they stay in
// step. With a duration of 2 and normalizeDamage of 0.5, the hit lands on the first call where
// _timer exceeds 1. One call lands at most one hit.
void GangsterAI::StrikeStep() {
    engine::Animator* animator = Enemy()->Animator();
    const float t = _timer / attackDuration;
    if (animator) animator->Play("Attack", 0, t);
    // The timer still runs so that the strike can end; returning here also keeps the clamp below
    // from getting an upper bound of -1.
    if (attacks.empty()) {
        _timer += AttackDeltaTime();
        return;
    }
    currentAttackIndex = std::clamp(currentAttackIndex, 0, static_cast<int>(attacks.size()) - 1);
    Attack& a = attacks[currentAttackIndex];
    // The end time is stored with the effect because a hit may move currentAttackIndex on while
    // this swing is still showing.
    if (t > a.swingOffset && !swingFX.second)
        swingFX = {a.swingDestroyOffset,
                   Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GangsterSwing, swingRoot.get())};
    if (t > a.normalizeDamage && !a.isAttackDone) {
        HitTarget(attackDistance);
        if (currentAttackIndex <= 1) {
            const int pick = engine::Random::Range(0, static_cast<int>(HitSounds.size()));
            engine::AudioManager::PlaySound(HitSounds[pick], 1);
        } else if (currentAttackIndex == 2) {
            if (hit != Orvik::FX::FXType::None) {
                engine::Transform* self = transform();
                Orvik::FX::FXPool::Instance()->Play(hit, self->position() + self->rotation() * hitOffset,
                                                    engine::LookRotation(self->forward()));
            }
            engine::AudioManager::PlaySound("man_hammer_hit", 1);
        }
        a.isAttackDone = true;
        // The index stops at the last attack, whose isAttackDone then prevents a repeat: with
        // three attacks it goes 0, 1, 2, 2.
        currentAttackIndex = std::min(currentAttackIndex + 1, static_cast<int>(attacks.size()) - 1);
        RemoveTossForbidden();
    }
    if (swingFX.second && t > swingFX.first) DestroySwing();
    _timer += AttackDeltaTime();
}

bool GangsterAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            return true;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            ITarget* target = _target.get();
            if (TargetIsHero()) {
                // Arrival starts the wind-up at once, frozen in place or not.
                if (!MoveToTarget(0.1f)) {
                    if (ThugAim* telegraph = aim.get()) telegraph->BeginAim();
                    SetTossForbiddenTowardsTarget(attackDistance);
                    _timer = 0;
                    _state = State::Charge;
                    return false;
                }
                if (animator) animator->Play("Walk");
            } else if (enemy->DistanceTo(target) > target->ApproachDistance()) {
                // Following another enemy ends at that enemy's approach distance, with no wind-up.
                if (!enemy->FreezeMove) WalkAlongDirection();
            } else {
                _state = State::Wait;
            }
            return true;
        }
        case State::Charge:
            if (_timer > chargeDuration) {
                _timer = 0;
                _state = State::Attack;
                return false;
            }
            if (animator) animator->Play("Charge", 0, _timer / chargeDuration);
            _timer += AttackDeltaTime();
            return true;
        case State::Attack:
            // Tested before the timer, so a freeze holds the strike mid-pose and it resumes from
            // the same point. The wind-up is not held by this flag.
            if (enemy->FreezeAttack) return true;
            // At least the duration: a strike ends on the frame its timer reaches it exactly.
            if (_timer >= attackDuration) {
                _timer = 0;
                _state = State::Cooldown;
                if (animator) {
                    animator->SetTrigger("Cooldown");
                    animator->SetBool("IsCooldown", true);
                }
                if (ThugAim* telegraph = aim.get()) telegraph->EndAim();
                ResetAttacks();
                return false;
            }
            StrikeStep();
            return true;
        case State::Cooldown:
            if (_timer > cooldownTime) {
                if (animator) {
                    animator->ResetTrigger("Cooldown");
                    animator->SetBool("IsCooldown", false);
                }
                _timer = 0;
                _state = State::FindTarget;
            } else {
                // Counts on the enemy's own clock: a FactorDeltaTime of 0.5 doubles the cooldown,
                // and 0 halts it.
                _timer += enemy->DeltaTime();
            }
            return true;
        case State::Wait: {
            if (animator) animator->SetTrigger("Idle");
            ITarget* target = _target.get();
            // The wait behind another enemy ends when it is no longer a live target or when its
            // direction differs from this one's.
            if (!HasLiveTarget()) _state = State::FindTarget;
            if (TargetIsHero()) {
                _state = State::Move;
            } else if (auto* other = dynamic_cast<class Enemy*>(target);
                       other && !other->IsDead() && other->Direction() != enemy->Direction()) {
                _state = State::FindTarget;
            }
            UpdatePosition(20);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace Orvik::RuntimeFlow
