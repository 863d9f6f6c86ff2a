#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "game/abilities/allies/attack_drone_level.h"
#include "game/combat/i_target.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

class AbilityAttackDroneRay;
class Character;
class Enemy;

// The attack drone: hovers behind and above the hero, and whenever its recharge allows and an
// enemy comes within triggerRadius, flies over that enemy, tilts down and fires its ray; then
// turns away, flies back and recharges, its reload lights going red, yellow and green.
class AbilityAttackDroneDrone : public engine::Behaviour, public IPoolObject, public ITarget {
public:
    enum class State : int { FollowCharacter = 0, MoveToEnemy = 1, Attack = 2, PauseAfterAttack = 3 };
    enum class IndicatorColor : int { Green = 0, Yellow = 10, Red = 20, Black = 30, None = 1000 };
    static constexpr const char* TexName = "_MainTex";
    // The "_MainTex" x offset of each colour cell.
    static float CellOffset(IndicatorColor color);

    void Reflect(engine::Fields& f);

    void Init(Character* character, engine::Vector3 droneOffset, const AttackDroneLevel& data,
              engine::Vector3 spawnPoint, float triggerRadius, engine::Vector3 attackOffset);
    // Back from hiding, unless the level has ended: active, following, bobbing, solid.
    void Show();
    // Hides: the body dissolves and is parked out of sight; the ray stops; the tweens end.
    void Dissolve();
    virtual void EndLevel(Character& character);

    void SwitchToState(State state);
    void SetIndicatorColor(IndicatorColor color);
    void SetBlinkColor(engine::Color color);
    void StartIdle();
    void StartAttackIdle();
    void Recharge();
    Enemy* FindNearestEnemy();
    void OnRayEnded();

    void Update() override;
    void OnDestroy() override;

    // IPoolObject: the drone stays for the level; handing it back does nothing.
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override {}
    // ITarget
    engine::Vector3 Position() const override;
    float ApproachDistance() const override { return 0.5f; }
    float Radius() const override { return 0.5f; }
    bool IsDead() const override { return false; }
    bool IsAllowAttack() const override { return false; }
    engine::GameObject* gameObject() const override { return Behaviour::gameObject(); }

    State CurrentState() const { return _state; }
    IndicatorColor CurrentColor() const { return _currentColor; }
    bool Recharging() const { return _recharging; }
    AbilityAttackDroneRay* Ray() const { return _ray.get(); }
    Enemy* Target() const;

    // Editor-set tuning.
    engine::Ref<engine::ParticleSystem> innerShineIdleFX;
    engine::Ref<engine::ParticleSystem> cannonIdleFX;
    float idleFXFadeTime = 1;       // seconds
    float dissolveDuration = 0.5f;  // seconds
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    engine::Ref<engine::GameObject> indicatorFX;
    engine::Ref<AbilityAttackDroneRay> _rayPrefab;
    float droneAdditionalRotation = 20;  // degrees
    float droneRotationSpeed = 50;       // degrees per frame
    float smoothTime = 0.2f;
    float maxSpeed = 0.1f;  // units per second
    float followDistanceDelta = 0.05f;
    float idleMoveDuration = 0.5f;
    float idleMoveYDelta = 0.5f;
    engine::Ease idleMoveEase = engine::Ease::InOutElastic;
    engine::Ref<engine::Transform> rootTransform;
    float idleAttackMoveDuration = 0.2f;
    float idleAttackMoveYDelta = 0.15f;
    engine::Ease idleAttackMoveEase = engine::Ease::Linear;
    float rotateAfterAttackTime = 0.5f;
    engine::Vector3 attackAngleMod{-5, 0, 0};
    float moveToEnemyDistanceDelta = 0.15f;
    float attackDelay = 0.5f;
    float blinkPeriod = 1;
    std::vector<engine::Ref<engine::MeshRenderer>> reloadIndicators;

    // Run state.
    State _state = State::FollowCharacter;
    float _timer = 0;
    AttackDroneLevel _data;
    engine::Vector3 _droneOffset{0, 0, 0};
    float triggerRadius = 0;
    engine::Vector3 attackOffset{0, 0, 0};
    IndicatorColor _currentColor = IndicatorColor::None;
    bool _recharging = false;
    float _timerSinceRecharge = 0;
    engine::Vector3 _destination{0, 0, 0};
    engine::Vector3 _targetPoint{0, 0, 0};
    engine::Vector3 _targetRotation{0, 0, 0};
    engine::Vector3 _targetDirection{0, 0, 0};
    bool _destroyed = false;
    bool _levelEnded = false;
    bool stopBlinking = false;
    engine::Vector3 currentVelocity{0, 0, 0};
    bool rayShot = false;

private:
    float FacingX() const;
    engine::Quaternion AimAtTarget() const;
    void StopBlink();
    void KillIdle();
    void KillAttackIdle();
    void SetDissolve(float value);
    engine::Sequence Bob(float duration, float delta, engine::Ease ease);

    engine::Ref<engine::GameObject> _template;
    engine::Ref<AbilityAttackDroneRay> _ray;
    engine::Ref<Enemy> _target;
    engine::Ref<Character> _character;
    engine::Sequence idleMoveSeq, idleAttackMoveSeq;
    engine::Tween blinkTween, blinkStopTween, dissolveTween, turnTween, innerFade, cannonFade;
    uint64_t rayEndListener = 0;
    float blinkValue = 1;
};

ENGINE_ENUM_NAMES(AbilityAttackDroneDrone::State, FollowCharacter, MoveToEnemy, Attack, PauseAfterAttack)

}  // namespace Orvik::RuntimeFlow
