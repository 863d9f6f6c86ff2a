/*
 * Runs the super ninja's fight as a state machine that Step advances, with one _timer shared by
 * the timed states and restarted as they hand over. Against the hero the path is Appear,
 * FindTarget, Move, Charge, Attack, Cooldown, Disappear, ChangingSide and round again; behind
 * another enemy it rests in Wait. DashStep plays the attack and passes the current entry of
 * attacks to HitStep. smokeParticle, swingFX and aimActive record what is on show, so a stun, a
 * ragdoll or death can clear it midway.
 */
#include "game/enemies/super_ninja_ai.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "game/combat/affector_stun.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

void SuperNinjaAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("appearTime", appearTime);
    f("attackDuration", attackDuration);
    f("attackDistance", attackDistance);
    f("moveAttackDistance", moveAttackDistance);
    f("stepCurve", stepCurve);
    f("moveOffset", moveOffset);
    f("attacks", attacks);
    f("grenade", grenade);
    f("smokeDuration", smokeDuration);
    f("changeSideTime", changeSideTime);
    f("distanceFromCharacter", distanceFromCharacter);
    f("firstAttackDelay", firstAttackDelay);
    f("attackDelay", attackDelay);
    f("cooldownTime", cooldownTime);
    f("aim", aim);
    f("warningOffset", warningOffset);
    f("punchFxOffset", punchFxOffset);
}

std::string SuperNinjaAI::TemplateFault() const {
    // The set-up divides the dash among the hits.
    if (attacks.empty()) return "gives its SuperNinjaAI no attacks";
    // A null telegraph is skipped wherever it is used, so without this check the dash would simply
    // run with no warning on the ground.
    if (!aim) return "gives its SuperNinjaAI no telegraph (aim)";
    return {};
}

void SuperNinjaAI::OnSetup() {
    character = LevelHero();
    if (engine::GameObject* g = grenade.get()) g->SetActive(false);
    if (ThugAim* telegraph = aim.get())
        if (engine::ParticleSystem* particle = telegraph->Particle()) {
            // Only the depth is scaled: a dash of 3 over the divider of 3 gives a z scale of 1,
            // and a dash of 6 gives 2.
            engine::Vector3 scale = particle->transform()->localScale();
            scale.z = moveAttackDistance / ZScaleDivider;
            particle->transform()->SetLocalScale(scale);
        }
    // The part of the dash kept back by warningOffset is not walked: with 3 hits, (3 - 0.3) / 3
    // gives steps of 0.9. An empty list would divide by zero.
    if (!attacks.empty())
        moveStepByAttack = (moveAttackDistance - warningOffset) / static_cast<float>(attacks.size());
    class Enemy* enemy = Enemy();
    moveStepDuration = moveOffset * (enemy ? enemy->SpeedAttack().Value() : 1);
    _state = State::Appear;
}

void SuperNinjaAI::EndAim() {
    if (ThugAim* telegraph = aim.get()) telegraph->EndAim(transform());
    aimActive = false;
    RemoveTossForbidden();
}

void SuperNinjaAI::OnAddAffector(Affector* affector) {
    if (!dynamic_cast<AffectorStun*>(affector)) return;
    if (ThugAim* telegraph = aim.get()) telegraph->EndAim(transform());
    // With the flag down, a dash that goes on after the stun raises the telegraph again from where
    // the ninja then stands, and sets its range anew.
    aimActive = false;
}

void SuperNinjaAI::OnActiveRagdoll() {
    EndAim();
}

void SuperNinjaAI::OnDeath() {
    EndAim();
    if (FXItem* swing = swingFX.second.get()) FXPool::Instance()->Push(swing);
    swingFX = {0.0f, nullptr};
    // A puff left emitting would outlast the body.
    if (smokeParticle) HideSmoke();
}

void SuperNinjaAI::ResetAttacks() {
    for (Attack& attack : attacks) {
        attack.isAttackDone = false;
        attack.isMoveDone = false;
    }
}

// HideSmoke leaves emission switched off on an item that returns to the pool, so a reused puff has
// to be switched on again here, child systems included.
void SuperNinjaAI::ShowSmoke() {
    FXItem* smoke = smokeParticle.get();
    engine::ParticleSystem* main = smoke ? smoke->Particle() : nullptr;
    if (!main) return;
    for (engine::ParticleSystem* system : main->GetComponentsInChildren<engine::ParticleSystem>(true))
        system->emission().enabled = true;
}

void SuperNinjaAI::HideSmoke() {
    FXItem* smoke = smokeParticle.get();
    // Letting go of the item first frees the slot at once: PlaySmoke can start a new puff while
    // the old one is still thinning out.
    smokeParticle = nullptr;
    if (!smoke) return;
    if (engine::ParticleSystem* main = smoke->Particle())
        for (engine::ParticleSystem* system : main->GetComponentsInChildren<engine::ParticleSystem>(true))
            system->emission().enabled = false;
    engine::Tweens::DelayedCall(
        1,
        [item = engine::Ref<FXItem>(smoke)] {
            if (FXItem* live = item.get()) FXPool::Instance()->Push(live);
        },
        smoke);
}

void SuperNinjaAI::PlaySmoke() {
    engine::Transform* self = transform();
    // Parented beside the ninja, not under it, so the puff stays where it was played when the
    // ninja is moved to the other side.
    smokeParticle = FXPool::Instance()->Play(FXType::SmokeSuperNinja, self->position(),
                                             engine::QuaternionIdentity, self->parent());
    ShowSmoke();
}

void SuperNinjaAI::SetBodyVisible(bool visible) {
    ::Ragdoll* ragdoll = Enemy()->Ragdoll();
    if (!ragdoll) return;
    ragdoll->SetVisualActive(visible);
    // The primitive body stands in for the skinned one.
    for (engine::MeshRenderer* part : ragdoll->GetComponentsInChildren<engine::MeshRenderer>(true))
        part->SetEnabled(visible);
}

engine::Transform* SuperNinjaAI::BoneTransform(BoneType bone) {
    ::Ragdoll* ragdoll = Enemy()->Ragdoll();
    ::Ragdoll::Bone* found = ragdoll ? ragdoll->GetBone(bone) : nullptr;
    engine::Transform* t = found ? found->Transform() : nullptr;
    return t ? t : transform();
}

engine::Vector3 SuperNinjaAI::Facing() {
    return {engine::Sign(Enemy()->Direction().x), 0, 0};
}

void SuperNinjaAI::Update() {
    RunFrame(-1);  // its controller has no walk speed
}

// t is the elapsed fraction of the dash. The list has to be in order of attackOffset, since a hit
// is handled only after the one before it has passed its moment.
void SuperNinjaAI::HitStep(Attack& hit, float t) {
    class Enemy* enemy = Enemy();
    ITarget* target = _target.get();
    // One swing is live at a time: a hit whose swing is due while the last is still out waits
    // until DashStep has returned that one.
    if (t > hit.swingOffset && !swingFX.second) {
        engine::Log::Info("swing start");
        swingFX = {hit.swingDestroyOffset,
                   FXPool::Instance()->Play(FXType::SwingSuperNinja, BoneTransform(hit.punchBone))};
    }
    // The step leads the punch by moveOffset: with an attackOffset of 0.4 and a moveOffset of 0.05
    // it begins once t passes 0.35. It ends when the index moves on to the next hit.
    if (t > hit.attackOffset - moveOffset || hit.isMoveDone) {
        if (!hit.isMoveDone) {
            moveStepTimer = 0;
            pos = enemy->Position();
            hit.isMoveDone = true;
        }
        // The offset is taken from pos, where the step began, and not from the last frame's place,
        // so offsets do not add up from frame to frame. Within 0.1 of the target's approach
        // distance the ninja is no longer moved.
        if (target && enemy->DistanceTo(target) > target->ApproachDistance() + 0.1f && !enemy->IsDead())
            enemy->transform()->SetPosition(pos + enemy->Direction() * moveStepByAttack *
                                                      stepCurve.Evaluate(moveStepTimer / moveStepDuration) *
                                                      enemy->GetFactorDeltaTime());
        moveStepTimer += enemy->DeltaTime();
    }
    if (t > hit.attackOffset && !hit.isAttackDone) {
        // The cast yields null for a missing target as well as for one that takes no damage, so
        // the test below covers both before DistanceTo is reached.
        auto* damageable = dynamic_cast<IDamageable*>(target);
        // The reach is shortened by the ninja's radius: attackDistance 0.5 and radius 0.2 land a
        // hit at a distance below 0.3.
        if (damageable && enemy->DistanceTo(target) < attackDistance - enemy->Radius()) {
            damageable->AddDamage(hit.damage * enemy->Damage().Value(), enemy, AttackType::NORMAL, true,
                                  true);
            engine::Vector3 at =
                BoneTransform(hit.punchBone)->position() +
                engine::Vector3(1, 0, 0) * engine::Sign(enemy->Direction().x) * punchFxOffset;
            FXPool::Instance()->Play(FXType::PunchSuperNinja, at, engine::QuaternionIdentity,
                                     transform()->parent());
            hit.isAttackDone = true;
        }
        // A missed hit is not tried again.
        currentAttackIndex = std::min(currentAttackIndex + 1, static_cast<int>(attacks.size()));
    }
}

void SuperNinjaAI::DashStep() {
    class Enemy* enemy = Enemy();
    // First frame of the dash, or the first after a stun took the telegraph down. Facing left from
    // x = 10 with a distance of 3, end is 7, and min and max put the range in order as 7 to 10.
    if (!aimActive) {
        const float x = enemy->Position().x;
        const float end = x + engine::Sign(enemy->Direction().x) * moveAttackDistance;
        SetTossForbidden(std::min(x, end), std::max(x, end));
        if (ThugAim* telegraph = aim.get()) telegraph->BeginAim(transform());
        aimActive = true;
    }
    // The attack clip is posed from the timer rather than left to play, so picture and hits keep
    // in step: 0.15 s of 0.3 s is t = 0.5 for both.
    const float t = _timer / attackDuration;
    if (engine::Animator* animator = enemy->Animator()) animator->Play("Attack", 0, t);
    if (_timer >= attackDuration) {
        isFirstAttackDone = true;
        _state = State::Cooldown;
        ResetAttacks();
        _timer = 0;
        return;
    }
    if (currentAttackIndex >= 0 && currentAttackIndex < static_cast<int>(attacks.size()))
        HitStep(attacks[currentAttackIndex], t);
    if (FXItem* swing = swingFX.second.get(); swing && t > swingFX.first) {
        engine::Log::Info("Destroy swing");
        FXPool::Instance()->Push(swing);
        swingFX = {0.0f, nullptr};
    }
    if (HasLiveTarget()) {
        _timer += AttackDeltaTime();
        return;
    }
    if (aimActive) EndAim();
    _state = State::Cooldown;
    _timer = 0;
}

bool SuperNinjaAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    auto trigger = [animator](const char* name) {
        if (animator) animator->SetTrigger(name);
    };
    auto reset = [animator](const char* name) {
        if (animator) animator->ResetTrigger(name);
    };
    auto walk = [&] {
        if (enemy->FreezeMove) return;
        const engine::Vector3 facing = Facing();
        enemy->transform()->SetRotation(engine::LookRotation(facing));
        // facing is a world direction, so the move is made in world space; in local space the
        // rotation just set would turn it again.
        enemy->transform()->Translate(facing * enemy->DeltaTime() * enemy->Speed().Value(),
                                      engine::Space::World);
    };
    auto turnedAway = [&] {
        auto* other = dynamic_cast<class Enemy*>(_target.get());
        return other && other->Direction() != enemy->Direction();
    };
    switch (_state) {
        case State::Appear:
            // A null puff marks the first frame here, since ChangingSide lets go of the last one
            // before coming back.
            if (!smokeParticle) {
                SetBodyVisible(true);
                PlaySmoke();
            }
            trigger("Idle");
            if (_timer > appearTime) {
                _state = State::FindTarget;
                _timer = 0;
                if (smokeParticle) HideSmoke();
                return false;
            }
            _timer += enemy->DeltaTime();
            return false;
        case State::FindTarget:
            trigger("Idle");
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            if (turnedAway()) _target = FindTarget();
            return true;
        case State::Move: {
            reset("Idle");
            trigger("Run");
            if (!HasLiveTarget()) {
                _state = State::FindTarget;
                return false;
            }
            ITarget* target = _target.get();
            const float d = enemy->DistanceTo(target);
            if (TargetIsHero()) {
                if (d <= target->ApproachDistance()) {
                    _timer = 0;
                    currentAttackIndex = 0;
                    // A dash cut short by a stun or a ragdoll leaves its hits marked.
                    ResetAttacks();
                    // With the defaults the first pause is 0.5 s and later ones 1 s. A dash broken
                    // off for want of a live target does not count, so the first delay stays in
                    // force.
                    chargeDuration = isFirstAttackDone ? attackDelay : firstAttackDelay;
                    reset("Run");
                    _state = State::Charge;
                } else {
                    walk();
                }
            } else if (d <= enemy->ApproachDistance()) {
                _state = State::Wait;
            } else {
                walk();
            }
            return true;
        }
        case State::Charge:
            trigger("Idle");
            if (_timer > chargeDuration) {
                _state = State::Attack;
                _timer = 0;
            } else {
                _timer += AttackDeltaTime();
            }
            return false;
        case State::Attack:
            if (enemy->FreezeAttack) return false;
            reset("Idle");
            DashStep();
            return false;
        case State::Cooldown:
            trigger("Idle");
            if (!HasLiveTarget()) {
                _target = FindTarget();
                return false;
            }
            if (_timer > cooldownTime) {
                if (engine::GameObject* g = grenade.get()) g->SetActive(true);
                _state = State::Disappear;
                _timer = 0;
                return false;
            }
            // A dash that ran its full time leaves the telegraph up; it comes down here, on the
            // first resting frame with a live target.
            if (aimActive) EndAim();
            _timer += enemy->DeltaTime();
            return false;
        case State::Wait:
            trigger("Idle");
            if (!HasLiveTarget())
                _state = State::FindTarget;
            else if (TargetIsHero())
                _state = State::Move;
            else if (turnedAway())
                _state = State::FindTarget;
            return true;
        case State::Disappear:
            reset("Idle");
            if (_timer > smokeDuration) {
                if (AffectorAcid* acid = enemy->HasAffector<AffectorAcid>()) enemy->RemoveAffector(acid);
                if (AffectorFire* fire = enemy->HasAffector<AffectorFire>()) enemy->RemoveAffector(fire);
                if (!smokeParticle) PlaySmoke();
                if (engine::GameObject* g = grenade.get()) g->SetActive(false);
                SetBodyVisible(false);
                enemy->RemoveFromCharacterLayer();
                _timer = 0;
                // Must be read before the ninja moves. With the ninja at x = 2 and the hero at 5
                // it points right, so ChangingSide puts the ninja at 5 + 4 = 9, past the hero, and
                // queues it with the reverse direction.
                directionToCharacter = enemy->DirectionTo(character.get());
                _state = State::ChangingSide;
                return false;
            }
            if (animator) animator->Play("Smoke", 0, _timer / smokeDuration);
            _timer += enemy->DeltaTime();
            return false;
        case State::ChangingSide:
            trigger("Idle");
            if (_timer > changeSideTime) {
                if (smokeParticle) HideSmoke();
                // Placed before it queues: the queue and its span are those of where it appears.
                if (Character* hero = character.get()) {
                    const engine::Vector3 at = hero->Position();
                    enemy->transform()->SetPosition(
                        {at.x + engine::Sign(directionToCharacter.x) * distanceFromCharacter, at.y, at.z});
                }
                enemy->AddToCharacterLayer(-directionToCharacter, false);
                _state = State::Appear;
                _timer = 0;
            }
            _timer += enemy->DeltaTime();
            return false;
        default:
            return false;
    }
}

}  // namespace Orvik::RuntimeFlow
