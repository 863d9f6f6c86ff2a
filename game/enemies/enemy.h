#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/combat/character.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/combat/health.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damageable.h"
#include "game/combat/i_flying_body.h"
#include "game/combat/i_target.h"
#include "game/combat/ragdoll.h"
#include "game/data/bone_type.h"
#include "game/data/enemies_data.h"
#include "game/data/parametr.h"
#include "game/flow/world.h"

namespace Orvik::UI {
class HealthBar;
}

namespace Orvik::RuntimeFlow {

class AI;
class AbilityFinisherStunStacksMarker;
class AbilityTornado;
class Location;
class NodeSpawnGroupEnemy;

// The actor on every enemy object: stats, damage intake and immunity, status effects, death with
// its loot and counters, its place in one of the hero's side queues, its HP bar and its own clock.
// Movement and attacks are its AI's; knock-back, ragdoll and tornado flight move its body.
class Enemy : public engine::Behaviour,
              public IDamageable,
              public IAttacker,
              public ITarget,
              public IFlyingBody {
public:
    void Reflect(engine::Fields& f);

    // What keeps `root` from being an enemy's template, or empty: it must carry an Enemy with its
    // body (a Ragdoll) and animator, and exactly one behaviour (AI) beside it.
    static std::string TemplateFault(const engine::GameObject& root);

    // Stats, key, lane and level in place, a random skin, full health (less the enemies-damage
    // booster, keeping at least 1), the HP bar, a side queue, then the AI's OnSetup.
    // `modificator` may be null.
    void Setup(Location* location, Orvik::Data::EnemiesData::ItemID key, int layer,
               NodeSpawnGroupEnemy* modificator);

    // Joins the side queue of its lane on its side of the hero in the span under it; a zero
    // `direction` faces the hero. With `saveActiveDomain` the stored span is kept and the height
    // is left alone. Without a span it joins nothing.
    void AddToCharacterLayer() { AddToCharacterLayer(engine::Vector3(0, 0, 0), false); }
    void AddToCharacterLayer(engine::Vector3 direction, bool saveActiveDomain);
    // Leaves its queue, which sorts again; the bar hides and attacks on it stop.
    void RemoveFromCharacterLayer();

    // Knock-back along the street over `duration` seconds, after `delay`; a push that would end
    // in another span (or none) is dropped, not shortened. A new push replaces a running one.
    void AddPushTween(engine::Vector2Int direction, float force, IAttacker* attacker, float duration,
                      float delay);
    // An impulse on one bone; nothing for a bone the body lacks.
    void AddForce(engine::Vector2Int direction, float force, BoneType bone, IAttacker* attacker);
    void AddForce(engine::Vector3 direction, float force, BoneType bone, IAttacker* attacker);
    // Goes limp: out of its queue, AI off, bar hidden, `force` on the body bone.
    void TransitionToRagdoll(engine::Vector3 force);
    // TransitionToAnimation() after `time` scaled seconds, by name.
    void TransitionToAnimation(float time);
    // Stands up where the pelvis lies and queues again; nothing once dead.
    void TransitionToAnimation();

    // IFlyingBody: lifted by the tornado until dropped; the landing deals the tornado's damage.
    // The orbit is this flight's own copy.
    void Fly(AbilityTornado* tornado, engine::Vector3 center, float risingTime,
             FlyingBodyTrajectory data) override;
    void DropBody() override;

    // IDamageable
    std::vector<engine::Ref<Affector>>& Affectors() override { return _affectors; }
    bool IsDead() const override { return isDead; }
    Enemy* AsEnemy() override { return this; }
    Affector* AddAffectorFrom(Affector* affector) override;
    // The first active effect that is a T (derived classes count), or null.
    template <class T>
    T* HasAffector() const {
        for (const auto& affector : _affectors)
            if (auto* t = dynamic_cast<T*>(affector.get())) return t;
        return nullptr;
    }
    void RemoveAffector(Affector* affector) override;
    void AddDamage(float damage, IAttacker* attacker, AttackType type, bool needDig,
                   bool autodestroy) override;
    ::Ragdoll* Ragdoll() const override { return _ragdoll.get(); }

    // IAttacker and ITarget
    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* gameObject() const override { return Behaviour::gameObject(); }
    engine::Vector3 Position() const override;
    float ApproachDistance() const override { return _followDistance; }
    float Radius() const override { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    bool IsAllowAttack() const override { return isAllowAttack; }
    void SetIsAllowAttack(bool allow) { isAllowAttack = allow; }

    // Raises OnDead only on a change to true.
    void SetIsDead(bool dead);
    // Marks dead and raises OnDead once; none of the death's loot, counters or ragdoll.
    void Kill() { SetIsDead(true); }
    // False for an attacker whose exact class the AI is immune to; otherwise, with an affector,
    // whether the AI takes that affector's exact class.
    bool CanAffect(IAttacker* attacker, Affector* affector);

    // Exactly one enemy left in the wave.
    static bool IsLastInWave();
    // Saved per kind ("IS_FIRST_MEETING_" and the kind's name); a missing key reads as true.
    bool IsFirstMeeting() const;
    void SetIsFirstMeeting(bool value);
    std::string ToString() const;

    // When a stun-stack marker is held: its stars off, its effect back to the pool, and the
    // marker forgotten, so that a second call pushes nothing.
    void HideStunStacks();

    // Enemy-local time: the run's frame time (which already carries the game's scale twice) ×
    // FactorDeltaTime × SuperTimeScale, so enemy timers run at the registry's scale squared.
    float DeltaTime() const;
    float GetFactorDeltaTime() const { return FactorDeltaTime; }
    void SetFactorDeltaTime(float value) { FactorDeltaTime = value; }
    float SuperTimeScale() const { return superTimeScale; }
    void SetSuperTimeScale(float value) {
        if (superTimeScale != value) superTimeScale = value;
    }
    // Stops the running time-factor tween, then tweens FactorDeltaTime from where it is to
    // `target` over `duration` seconds (a stun takes it to 0, a slow to its overall speed).
    void DoFactorDeltaTime(float target, float duration);

    // Distances between positions; a missing target logs an error and gives 1000.
    float DistanceTo(ITarget* target) const;
    float DistanceXTo(ITarget* target) const;
    float DistanceTo(engine::Transform* target) const;
    float DistanceTo(engine::Vector3 position) const;
    // (+1, 0, 0) when the target is at a greater x, else (-1, 0, 0); zero without a target.
    engine::Vector3 DirectionTo(ITarget* target) const;
    bool SignedDirection(int direction, engine::Transform* transform) const;
    // The lower-x and higher-x edges of the body.
    float RightBorder() const;
    float LeftBorder() const;

    // The bar over the enemy at _offsetHpBar + additionalOffset; nothing once the bar is gone.
    void HPBarTrack() { HPBarTrack(engine::Vector3(0, 0, 0)); }
    void HPBarTrack(engine::Vector3 additionalOffset);
    // Keeps the bar at the pelvis's rise since the start, every frame while the game plays; the
    // caller runs it on the enemy.
    engine::Routine HPBarFollow();
    void SetRandomSkin();

    // The behaviour component of the same object, looked up on first use and then kept.
    class AI* AI();
    Location* GetLocation() const { return _location.get(); }
    int Layer() const { return _layer; }
    Character::Layer* EnemyLayer() const { return _activeLayer.get(); }
    World::VerticalDomain* ActiveDomain() const { return _activeDomain.get(); }
    Orvik::Data::EnemiesData::ItemID Key() const { return _key; }
    engine::Animator* Animator() const { return _animator.get(); }
    Orvik::UI::HealthBar* HealthBar() const;
    std::vector<Parametr*>& Parametrs() { return _parametrs; }
    ::Health& Health() { return _health; }
    Parametr& Damage() { return _damage; }
    Parametr& Speed() { return _speed; }
    Parametr& SpeedAttack() { return _speedAttack; }
    Parametr& DelayAttack() { return _delayAttack; }
    Parametr& FirstDelayAttack() { return _firstDelayAttack; }
    Parametr& Armor() { return _armor; }
    Parametr& Scale() { return _scale; }
    float ImpactInfluenceFactor() const { return _impactInfluenceFactor; }
    float StartApproachDistance() const { return _startFollowDistance; }
    engine::Vector3 Direction() const { return _direction; }
    void SetDirection(engine::Vector3 direction) { _direction = direction; }
    engine::Vector3 Velocity() const { return _velocity; }
    engine::Vector3 SmoothVelocity() const { return _smoothVelocity; }
    bool IsBoss() const { return _isBoss; }

    engine::Ref<Location> _location;
    ::Health _health;
    Parametr _damage{::ParametrType::Damage};
    Parametr _speed{::ParametrType::Speed};
    Parametr _speedAttack{::ParametrType::SpeedAttack};
    Parametr _delayAttack{::ParametrType::DelayAttack};
    Parametr _firstDelayAttack{::ParametrType::FirstDelayAttack, 0.1f};
    Parametr _armor{::ParametrType::Armor, 0};
    Parametr _scale{::ParametrType::Scale, 1};
    float _impactInfluenceFactor = 1;
    std::string selfName;
    float _radius = 1;
    float _followDistance = 2;
    float _startFollowDistance = 0.2f;
    engine::Vector3 _offsetHpBar{0, 2, 0};
    std::vector<Parametr*> _parametrs;
    engine::Ref<::Ragdoll> _ragdoll;
    engine::Ref<engine::Animator> _animator;
    int _layer = 0;
    bool IsHasHeart = false;
    bool IsHasBerserk = false;
    bool IsHasWeapon = false;
    engine::Event<> OnDamage;
    engine::Event<> OnDead;
    bool isDead = false;
    bool _isBoss = false;
    bool isGoldMoney = false;
    bool OverrideMoneyDrop = false;
    int MoneyPacksCount = -1;
    bool isAllowAttack = false;
    bool OnGround = true;
    bool IsHard = false;
    Orvik::Data::EnemiesData::ItemID _key = Orvik::Data::EnemiesData::ItemID::Fighter;
    engine::Ref<class AI> _ai;
    engine::Ref<Orvik::UI::HealthBar> _healthBar;
    std::vector<engine::Ref<Affector>> _affectors;
    engine::Vector3 _position{0, 0, 0};
    engine::Vector3 _velocity{0, 0, 0};
    engine::Vector3 _smoothVelocity{0, 0, 0};
    engine::Ref<AbilityFinisherStunStacksMarker> stacksMarker;
    std::shared_ptr<Character::Layer> _activeLayer;
    std::shared_ptr<World::VerticalDomain> _activeDomain;
    engine::Vector3 _direction{0, 0, 0};
    bool FreezeMove = false;    // while set its behaviour does not move it
    bool FreezeAttack = false;  // while set its behaviour starts no attack
    float superTimeScale = 1;
    float FactorDeltaTime = 1;  // its own time factor
    engine::Tween _tweener;
    engine::Tween _factorDeltaTimeTweener;
    bool IsGod = false;
    bool IsDropMoney = true;
    bool IsDropKeys = false;
    bool IsDropTokens = false;
    engine::RoutineHandle FlyingRoutine;
    engine::Vector3 flyVelocity{0, 0, 0};       // units per second
    engine::Vector3 rotationVelocity{0, 0, 0};  // degrees per second per axis
    ::Ragdoll::Bone* rootBone = nullptr;        // the pelvis, read only while _ragdoll lives
    engine::Vector3 lastPosition{0, 0, 0};
    engine::Ref<IAttacker> tornadoAttacker;

    // The fall's two waits give up after this many seconds of physics steps: a body that never
    // turns outwards or never gets low enough must still land.
    static constexpr float kFallWaitLimit = 5;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Die(bool autodestroy);
    // The invulnerability line for an immune attacker; true when it is refused.
    bool RefusesAttacker(IAttacker* attacker);
    World* CurrentWorld() const;
    Character* Hero() const;
    void SetHealthBarActive(bool active);
    // Faces the hero (the stored facing when level with it) and queues in the span under it.
    void RejoinQueue();
    engine::Routine FlyingBodyRoutine(engine::Vector3 center, float risingTime, FlyingBodyTrajectory data);
    void ApplyTrajectory(const FlyingBodyTrajectory& data, engine::Vector3 center, engine::Vector3 rotate,
                         float delta, float risingDelta);
    engine::Routine FallAndDamage(bool dropOnX);
    // The height the fall waits for: 0.6 above the span under x (the ground at 0 without one).
    float LandingHeight(float x) const;
};

}  // namespace Orvik::RuntimeFlow
