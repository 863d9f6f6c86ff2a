#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/combat/character.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_flying_body.h"
#include "game/data/fx_type.h"
#include "game/flow/eye.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

class InteractiveGroup;

namespace Orvik::RuntimeFlow {

class Enemy;
class TossAttack;

// A street prop the hero can throw: it stands in its group until the hero, at one of its edges,
// taps towards it; then it flies along its curves, hits the first living enemy it touches by its
// kind, falls and vanishes. The tornado can lift it, orbit it and drop it.
class TossableObject : public engine::Behaviour, public IAttacker, public IFlyingBody {
public:
    enum class TypeToss : int { Standard = 0, Explosive = 1, Big = 2 };
    enum class State : int {
        None = 0,
        OnGround = 1,
        Falling = 2,
        Tossed = 3,
        FallOnGround = 4,
        InTornado = 5
    };

    void Reflect(engine::Fields& f);

    // State OnGround, the pick edges and half height from the visual's bounds, the solid collider
    // off, and the group among the parents.
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    State CurrentState() const { return state; }
    void SetCurrentState(State value) {
        if (state != value) state = value;
    }
    // Recomputes attackDirectionPossible from the current level's hero: +1 at the left edge, -1 at
    // the right one (which wins where both zones hold), 0 out of reach or without a hero.
    bool IsCharacterInRange();
    // A living enemy of `layers` whose x lies within the toss range of the prop's x.
    bool HasEnemiesInTossRange(const std::vector<std::shared_ptr<Character::Layer>>& layers,
                               const TossAttack& tossAttack) const;
    // A living enemy of the level within the blind-spot distance of the prop's x.
    bool HasEnemiesInBlindSpot(const TossAttack& tossAttack) const;
    // Launches the prop the way the hero looks, out of its group.
    void Toss(Character* hero, Eye::FocusTweener* focus);

    void Damage(Enemy* enemy);
    // The blast: every enemy of the hero's side layers strictly within the explosive distance in
    // x, and the touched one once even when it is in no layer.
    void DamageExp(Enemy* enemy);
    void DamageBig(Enemy* enemy);
    void PlayPunchFX(engine::Vector3 position, engine::Vector3 direction);

    // IFlyingBody.
    void Fly(AbilityTornado* tornado, engine::Vector3 center, float risingTime,
             FlyingBodyTrajectory data) override;
    void DropBody() override;

    // IAttacker.
    engine::Transform* transform() const override { return engine::Behaviour::transform(); }

    int AttackDirectionPossible() const { return attackDirectionPossible; }
    engine::Vector2 Margins() const { return margins; }
    float PassedFlyTime() const { return passedFlyTime; }
    float TossDirection() const { return tossDirection; }
    InteractiveGroup* Owner() const { return owner.get(); }

    TypeToss typeToss = TypeToss::Standard;
    // Horizontal progress over normalised flight time, in units of xDistance.
    engine::AnimationCurve xCurve;
    float xDistance = 0;
    // Height over seconds of flight; its first key moves to the start height at each throw, so a
    // template without keys is refused.
    engine::AnimationCurve yCurve;
    float flyTime = 1;  // seconds before the prop drops by itself
    Orvik::FX::FXType crushFX = Orvik::FX::FXType::None;
    engine::Vector3 rotateDirVec{1, 1, 1};  // degrees per frame about world axes
    float damageModifier = 2;
    int comboAttackIndex = 3;  // the attack of the current combo that gives the base damage
    engine::Ref<engine::ParticleSystem> destroyFX;
    float timeToDestroyOnGround = 1;  // seconds of dissolving on the ground
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> collid;
    engine::Ref<engine::MeshRenderer> visual;
    std::string kickSoundName;
    std::string hitSoundName;
    std::vector<Orvik::FX::FXType> fxes{Orvik::FX::FXType::Punch0, Orvik::FX::FXType::Punch1,
                                        Orvik::FX::FXType::Punch2};
    // Solid collisions after a tornado drop.
    std::vector<std::function<void()>> onCollisionEnter;

    // Seconds without touching "Ground" after a hit before the prop goes anyway.
    static constexpr float kFallTimeout = 3;

private:
    void FlightStep();
    void GroundStep();
    void Hit(Enemy& enemy, IAttacker* attacker, Character* hero);
    void Knock(Enemy& enemy);
    void Break();
    void PlaySound(const std::string& name) const;
    engine::Routine FlyingBodyRoutine(engine::Vector3 center, float risingTime, FlyingBodyTrajectory data);
    void OrbitStep(const FlyingBodyTrajectory& data, engine::Vector3 center, engine::Vector3 spin,
                   float delta, float heightDelta);
    engine::Routine DestroyAfter(float seconds, bool unlessLanded);
    // The hero of the current level, or null.
    static Character* CurrentHero();
    float BaseDamage(Character& hero) const;
    Eye::FocusTweener* Focus() const { return _focusEye ? focusTweener : nullptr; }

    float passedFlyTime = 0;
    float tossDirection = 1;
    engine::Vector3 startTossPos{0, 0, 0};
    engine::Vector2 margins{0, 0};
    float addedPosY = 0;
    State state = State::None;
    engine::Ref<Character> character;
    int attackDirectionPossible = 0;
    engine::Ref<InteractiveGroup> owner;
    // Owned by the rig: read only while the rig lives.
    Eye::FocusTweener* focusTweener = nullptr;
    engine::Ref<Eye> _focusEye;
    engine::RoutineHandle FlyingRoutine;
    engine::Vector3 flyVelocity{0, 0, 0};
    engine::Vector3 rotationVelocity{0, 0, 0};
    bool crashed = false;
};

ENGINE_ENUM_NAMES(TossableObject::TypeToss, Standard, Explosive, Big)
ENGINE_ENUM_NAMES(TossableObject::State, None, OnGround, Falling, Tossed, FallOnGround, InTornado)

}  // namespace Orvik::RuntimeFlow
