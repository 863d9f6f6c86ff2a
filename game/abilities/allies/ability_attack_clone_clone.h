#pragma once

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/combat/i_attacker.h"
#include "game/combat/ragdoll.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The attack clone's figure: it fades in behind the hero, punches its enemy once at
// attackAnimationOffset, knocks it back when the punch kills, fades out at attackDuration and
// goes back to the pool.
class AbilityAttackCloneClone : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    static constexpr float showTransparency = 0;
    static constexpr float hideTransparency = 1;
    static constexpr const char* TransparencyKey = "_DissolveAmount";

    void Reflect(engine::Fields& f);

    void Awake() override;
    void Update() override;

    void Show();
    void Hide(std::function<void()> onComplete);
    void Attack();
    void SetAttackDuration(float speed);
    void SetAttackAnimationOffset(float fraction);
    bool IsAttacking() const { return isAttacking; }
    // A change to false fades the clone out and hands it back.
    void SetIsAttacking(bool value);
    // Whose force the knock-back takes; else the current location's hero.
    void SetCharacter(Character* character) { _character = character; }

    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    void ReturnToPool() override;

    // The body's "_DissolveAmount": 0 shown, 1 gone.
    float Transparency() const;

    engine::Ref<engine::Animator> animator;
    // The punch clip of the animator's controller, by name.
    std::string attackClip;
    float attackSpeed = 1;
    float attackDuration = 0.6f;  // seconds
    float passedTime = 0;
    float attackOffset = 0.5f;           // of attackDuration
    float attackAnimationOffset = 0.2f;  // seconds
    bool isAttacking = false;
    bool hitEnemy = false;
    float showDuration = 0.5f;
    float hideDuration = 0.3f;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    float damage = 0;
    engine::Ref<Enemy> target;
    BoneType targetForce = BoneType::Body;
    engine::Vector3 directionForce{0, 0, 1};
    float verticalAngle = 20;    // degrees
    float horizontalAngle = 90;  // degrees

private:
    void SetTransparency(float value);
    void KnockBack(Enemy& enemy);

    engine::Ref<engine::GameObject> _template;
    engine::Ref<Character> _character;
    engine::Tween fade_;
};

}  // namespace Orvik::RuntimeFlow
