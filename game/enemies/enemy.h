#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/combat/attack_type.h"
#include "game/combat/health.h"
#include "game/combat/i_target.h"
#include "game/combat/parametr.h"
#include "game/data/enemies_data.h"

class Ragdoll;

namespace Orvik::RuntimeFlow {

class AI;
class IAttacker;
class Location;
class NodeSpawnGroupEnemy;

// The actor on every enemy object. So far its dead flag, which the level's waits read, and what
// a slow and a stun act on (attack speed, the freeze flags, its own time factor, its behaviour);
// the other stats, damage intake, side queue and clock join with the enemy's own work.
class Enemy : public engine::Behaviour, public ITarget {
public:
    void Reflect(engine::Fields& f) { f("_animator", _animator); }

    bool IsDead() const override { return isDead; }
    void SetIsDead(bool dead) { isDead = dead; }

    engine::Animator* Animator() const { return _animator.get(); }
    // The behaviour component of the same object, looked up on first use and then kept.
    class AI* AI();
    // The attack-speed stat: the enemy's attack timers advance by its own time × its value.
    Parametr& SpeedAttack() { return _speedAttack; }
    // Stops the running time-factor tween, then tweens FactorDeltaTime from where it is to
    // `target` over `duration` seconds (a stun takes it to 0, a slow to its overall speed).
    void DoFactorDeltaTime(float target, float duration);
    // Clears the finisher-stun ability's stun-stack marker when the enemy holds one; the marker
    // joins with that ability, so none is held yet.
    void HideStunStacks() {}

    // What a hero punch reads and does. The least of the actor: the full intake (immunity, flash,
    // numbers, death and loot) joins with the enemy's own work.
    engine::Vector3 Position() const override;
    float ApproachDistance() const override { return 0; }
    float Radius() const override { return _radius; }
    bool IsAllowAttack() const override { return isAllowAttack; }
    engine::GameObject* gameObject() const override { return engine::Behaviour::gameObject(); }
    engine::Transform* transform() const override { return engine::Behaviour::transform(); }
    // Centre distance less both radii; 1000, with an error logged, when the target or its object is
    // missing.
    float DistanceTo(ITarget* target) const;
    // Centre distance less the enemy's own radius; 1000, with an error logged, for none.
    float DistanceTo(engine::Transform* target) const;
    // direction < 0: whether the enemy is left of the transform; otherwise whether it is right.
    bool SignedDirection(int direction, engine::Transform* transform) const;
    // Its facing, x -1 or +1.
    engine::Vector3 Direction() const { return _direction; }
    float ImpactInfluenceFactor() const { return _impactInfluenceFactor; }
    // Percent by which a hero punch is reduced.
    Parametr& Armor() { return _armor; }
    ::Health& Health() { return _health; }
    ::Ragdoll* Ragdoll() const { return _ragdoll.get(); }
    Orvik::Data::EnemiesData::ItemID Key() const { return _key; }
    // Whether the wave has exactly one enemy left; it does not test this enemy.
    static bool IsLastInWave();
    // Stores at once whether the player is still to meet this kind ("IS_FIRST_MEETING_{kind}").
    void SetIsFirstMeeting(bool value);
    // Nothing for a dead enemy; otherwise the damage, capped at the health left, is taken, and an
    // empty health kills it.
    void AddDamage(float damage, IAttacker* attacker, AttackType type, bool needDig, bool autodestroy);

    // Binds a freshly made enemy to its level: the eight stats listed, its kind stored, the spawn
    // command's overrides applied (when it came from one), its lane and level stored, health full.
    // The HP bar, the side queue and the behaviour's set-up join with the enemy's own work.
    void Setup(Location* location, Orvik::Data::EnemiesData::ItemID key, int layer,
               NodeSpawnGroupEnemy* modificator);
    // Health, speed, damage, speedAttack, delayAttack, firstDelayAttack, armor, scale, once set up.
    const std::vector<Parametr*>& Parametrs() const { return _parametrs; }
    int Layer() const { return _layer; }
    Location* GetLocation() const { return _location.get(); }

    bool isDead = false;
    bool isAllowAttack = false;
    float _radius = 0.5f;
    float _impactInfluenceFactor = 1;
    engine::Vector3 _direction{-1, 0, 0};
    Parametr _armor{ParametrType::Armor, 0};
    ::Health _health;
    engine::Ref<::Ragdoll> _ragdoll;
    Orvik::Data::EnemiesData::ItemID _key = Orvik::Data::EnemiesData::ItemID::Fighter;
    engine::Ref<engine::Animator> _animator;  // the body's animator
    Parametr _speedAttack{ParametrType::SpeedAttack};
    bool FreezeMove = false;    // while set its behaviour does not move it
    bool FreezeAttack = false;  // while set its behaviour starts no attack
    float FactorDeltaTime = 1;  // its own time factor

    Parametr _damage{ParametrType::Damage};
    Parametr _speed{ParametrType::Speed};
    Parametr _delayAttack{ParametrType::DelayAttack};
    Parametr _firstDelayAttack{ParametrType::FirstDelayAttack, 0.1f};
    Parametr _scale{ParametrType::Scale, 1};
    std::string selfName;  // shown above its HP bar; empty for none
    // Set at its creation by the level and its spawn command.
    bool IsHard = false;
    bool OnGround = true;
    bool IsHasHeart = false;
    bool IsHasBerserk = false;
    bool IsHasWeapon = false;
    bool isGoldMoney = false;
    bool IsDropKeys = false;
    bool IsDropTokens = false;

private:
    std::vector<Parametr*> _parametrs;
    int _layer = 0;
    engine::Ref<Location> _location;
    engine::Ref<class AI> _ai;
    engine::Tween _factorDeltaTimeTweener;
};

}  // namespace Orvik::RuntimeFlow
