/*
 * Carries one clone from its fade-in through a single blow to its return to the pool. Update keeps
 * the clock: the blow falls when passedTime reaches attackAnimationOffset, and the attack ends at
 * attackDuration. Ending it goes through SetIsAttacking(false), which starts the fade-out, and the
 * object is returned only when that fade completes. Instances are reused, so passedTime and
 * hitEnemy are reset on the way back, while the ability sets target and damage before each attack.
 */
#include "game/abilities/allies/ability_attack_clone_clone.h"

#include <memory>

#include "engine/assets/field_context.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/abilities/allies/ally_clock.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/animator_extention.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void AbilityAttackCloneClone::Reflect(engine::Fields& f) {
    f("animator", animator);
    f("attackClip", attackClip);
    f("attackSpeed", attackSpeed);
    f("attackDuration", attackDuration);
    f("attackOffset", attackOffset);
    f("attackAnimationOffset", attackAnimationOffset);
    f("showDuration", showDuration);
    f("hideDuration", hideDuration);
    f("skinnedMeshRenderer", skinnedMeshRenderer);
    f("targetForce", targetForce);
    f("directionForce", directionForce);
    f("verticalAngle", verticalAngle);
    f("horizontalAngle", horizontalAngle);
    // Deferred because the clip check needs both the animator and attackClip.
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!animator) ctx->FailAt("animator", "the clone needs the animator that plays its punch");
            if (!AnimatorExtention::GetAnimationClipFromAnimatorByName(animator.get(), attackClip))
                ctx->FailAt("attackClip", "the clone's animator has no clip \"" + attackClip + "\"");
            if (!skinnedMeshRenderer)
                ctx->FailAt("skinnedMeshRenderer", "the clone needs its dissolving body");
        });
}

void AbilityAttackCloneClone::Awake() {
    SetTransparency(hideTransparency);
    if (engine::Animator* a = animator.get()) a->SetSpeed(attackSpeed);
    // Must run before SetAttackAnimationOffset, which takes a fraction of the attackDuration found
    // here.
    SetAttackDuration(attackSpeed);
    SetAttackAnimationOffset(attackOffset);
}

void AbilityAttackCloneClone::SetAttackDuration(float speed) {
    const engine::AnimationClip* clip =
        AnimatorExtention::GetAnimationClipFromAnimatorByName(animator.get(), attackClip);
    // A clip of 1.2 seconds at speed 1.5 lasts 0.8 seconds. Without a clip or a positive speed,
    // the duration from the data stays.
    if (clip && speed > 0) attackDuration = clip->length / speed;
}

void AbilityAttackCloneClone::SetAttackAnimationOffset(float fraction) {
    // A fraction of 0.25 of a 0.8 second attack puts the blow at 0.2 seconds.
    attackAnimationOffset = attackDuration * fraction;
}

float AbilityAttackCloneClone::Transparency() const {
    engine::SkinnedMeshRenderer* body = skinnedMeshRenderer.get();
    engine::Material* material = body ? body->sharedMaterial() : nullptr;
    return material ? material->GetFloat(TransparencyKey) : hideTransparency;
}

void AbilityAttackCloneClone::SetTransparency(float value) {
    // The whole figure fades, the body and every part on it.
    for (engine::Renderer* part : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        part->material()->SetFloat(TransparencyKey, value);
}

void AbilityAttackCloneClone::Show() {
    // Both fades write the same material value, so an earlier one has to stop first.
    fade_.Kill();
    // Very short fades are set at once, which also keeps a zero duration out of the division
    // below.
    if (showDuration < 0.01f) {
        SetTransparency(showTransparency);
        return;
    }
    // Shared on the heap because the tween's getter and setter outlive this call.
    auto t = std::make_shared<float>(0.0f);
    const float duration = showDuration;
    fade_ = engine::Tweens::To([t] { return *t; },
                               [this, t, duration](float v) {
                                   *t = v;
                                   // The value falls as the clone appears: 0.1 seconds into a 0.4
                                   // second fade it is 0.75.
                                   SetTransparency(1 - v / duration);
                               },
                               duration, duration, gameObject())
                .OnComplete([this] { SetTransparency(showTransparency); });
}

void AbilityAttackCloneClone::Hide(std::function<void()> onComplete) {
    // The fade-in, when still running, gives way.
    fade_.Kill();
    auto t = std::make_shared<float>(0.0f);
    const float duration = hideDuration;
    fade_ = engine::Tweens::To([t] { return *t; },
                               [this, t, duration](float v) {
                                   *t = v;
                                   SetTransparency(duration > 0 ? v / duration : 1);
                               },
                               duration, duration, gameObject())
                .OnComplete([this, onComplete = std::move(onComplete)] {
                    // The final value is set before the callback, which may give the object back
                    // to the pool.
                    SetTransparency(hideTransparency);
                    if (onComplete) onComplete();
                });
}

void AbilityAttackCloneClone::ReturnToPool() {
    Hide([this] {
        // Cleared once the fade is over; with hitEnemy left true, the next attack of this instance
        // would skip its blow.
        passedTime = 0;
        hitEnemy = false;
        Pool::Instance()->Return(this);
    });
}

void AbilityAttackCloneClone::Attack() {
    passedTime = 0;
    SetIsAttacking(true);
    Show();
}

void AbilityAttackCloneClone::SetIsAttacking(bool value) {
    // Only the change from attacking to not attacking returns the clone, so a repeated false
    // starts no second return.
    const bool stopped = isAttacking && !value;
    isAttacking = value;
    if (stopped) ReturnToPool();
}

void AbilityAttackCloneClone::Update() {
    if (!isAttacking) return;
    // Tested before the blow, so attackAnimationOffset has to lie below attackDuration for the
    // clone to strike.
    if (passedTime >= attackDuration) {
        SetIsAttacking(false);
        return;
    }
    if (passedTime >= attackAnimationOffset && !hitEnemy) {
        // Set even when the target is gone, so the blow is spent once either way.
        hitEnemy = true;
        engine::Log::Info(engine::Format("Damage from clone - {0}", damage));
        if (Enemy* enemy = target.get()) {
            enemy->AddDamage(damage, this, AttackType::NORMAL, true, true);
            // Checked after the damage, so only an enemy dead after this blow is pushed.
            if (enemy->IsDead()) KnockBack(*enemy);
        }
    }
    passedTime += AllyDeltaTime();
}

void AbilityAttackCloneClone::KnockBack(Enemy& enemy) {
    // Uses the current hero when none was set. Without either, the force is 0 and the push is a
    // zero vector.
    Character* hero = _character ? _character.get() : CurrentHero();
    const float force = hero ? hero->GetForce() : 0;
    const float x = engine::Random::Range(-verticalAngle, verticalAngle);
    const float y = engine::Random::Range(-horizontalAngle, horizontalAngle);
    // The random tilt applies in the clone's own space, and its rotation then turns the push into
    // world space.
    const engine::Vector3 push =
        transform()->rotation() * (engine::Euler(x, y, 0) * (directionForce * force));
    ::Ragdoll* ragdoll = enemy.Ragdoll();
    if (::Ragdoll::Bone* bone = ragdoll ? ragdoll->GetBone(targetForce) : nullptr) bone->AddForce(push);
}

}  // namespace Orvik::RuntimeFlow
