#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "game/combat/attack_type.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_target.h"

class EnemySpotJumpSettings;
class Spot;
class TallObject;

namespace Orvik::RuntimeFlow {

class Affector;
class Character;
class Enemy;
class PunchAttack;

// The behaviour base of every enemy kind, on the enemy's object beside its Enemy. It runs nothing
// per frame itself: the kinds run their state machines over State and use its target finding,
// approach and spacing; Enemy calls its hooks on damage, death, effects, ragdoll and flight. A
// kind that overrides nothing gets every default.
class AI : public engine::Behaviour {
public:
    // Stored as numbers; the kinds give the states their meaning.
    enum class State : std::int32_t {
        FindTarget = 0,
        Move = 1,
        Charge = 2,
        Attack = 3,
        SuperAttack = 4,
        Cooldown = 5,
        Wait = 6,
        FirstAttack = 7,
        WaitLanding = 8,
        Landing = 9,
        RecoverAfterLanding = 10,
        ChangingSide = 11,
        Appear = 12,
        Appearing = 13,
        Disappear = 14,
        Armor = 15,
        ArmorTransition = 16,
        FlyUp = 17,
        FlyDown = 18,
    };
    ENGINE_ENUM_NAMES_FRIEND(State, FindTarget, Move, Charge, Attack, SuperAttack, Cooldown, Wait,
                             FirstAttack, WaitLanding, Landing, RecoverAfterLanding, ChangingSide, Appear,
                             Appearing, Disappear, Armor, ArmorTransition, FlyUp, FlyDown)

    void Reflect(engine::Fields& f);

    State AIState() const { return _state; }
    // The Enemy of the same object, looked up on first use.
    class Enemy* Enemy();
    ITarget* Target() const { return _target.get(); }
    void SetTarget(ITarget* target) { _target = target; }

    // True unless `type` itself is listed as an immunity: a derived class is not covered by its
    // base's entry.
    bool CanBeAffected(const std::type_info& type) const;

    // The living queue member just ahead, else the hero; none without a level, a live hero or a
    // queue, and while a platform jump runs.
    ITarget* FindTarget();
    // Walks towards the target unless arrived (within its approach distance + `offset`), waiting
    // at a span's border while the way ahead is taken. True while still on its way. The walk's
    // speed is the speed stat × `speedFactor` (a rolling start).
    bool MoveToTarget(float offset, float speedFactor = 1);

    // Back to the start: timer 0, FindTarget, the animator cross-fading to "State" over 0.2 of
    // its length, no target.
    virtual void ResetState();
    // Searches again, unless the target is the hero.
    virtual void RefindTarget();
    virtual void OnSetup();
    // False for the hits of acid, fire and the defensive clone, which come without a flinch.
    virtual bool NeedDamageAnimation(IAttacker* attacker);
    // Plays "Damage" when the animator has it, unless charging or attacking.
    virtual void OnDamage(float damage, IAttacker* attacker, AttackType type);
    // Gives up the platform spot.
    virtual void OnDeath();
    virtual float DamageModifier(float damage, IAttacker* attacker, AttackType type);
    virtual bool IgnoreAffector(Affector* affector);
    // A new status effect on the enemy; the base does nothing.
    virtual void OnAddAffector(Affector* affector);
    // Gives up the platform spot and the running jump.
    virtual void OnActiveRagdoll();
    virtual void OnDeactiveRagdoll() {}
    virtual bool IgnoreMoveForce() { return false; }
    virtual void OnFly() {}
    // Places the enemy at anchor x + direction × distance, keeping its y and z.
    virtual void ReturnToBounds(engine::Vector3 anchorPosition, int direction, float distance);
    // Keeps the spacing to the target: 0.8 of the correction moves this enemy, 0.2 the target.
    // `lerpTime` 0 corrects at once.
    virtual void UpdatePosition(float lerpTime);

    // The spot's path in world space: each of its points plus the platform's position, ground end
    // first.
    static std::vector<engine::Vector3> getPathPoints(TallObject& tallObject, Spot& spot);
    // Up onto the platform through activeSpot when its top end is free, else waiting frozen at the
    // bottom; during a jump only the freeze. With a punch the jump follows the hero's jump curve and
    // lasts its flyDuration. Without a spot nothing happens.
    void JumpToTallObject(PunchAttack* punchAttack);
    // Down through activeSpot when its ground end is free, else waiting frozen on top. Without a
    // spot there is no path: the enemy is set to its span's height (ground 0 without a span).
    void JumpToGround(PunchAttack* punchAttack);

    engine::Ref<class Enemy> _enemy;
    engine::Ref<ITarget> _target;
    float _timer = 0;
    // Registered type names: the attacker and effect classes this kind ignores.
    std::vector<std::string> invulnerabilityTypes;
    State _state = State::FindTarget;
    // The first strike's wait is over (the kinds that wait before their first strike).
    bool _isFirstAttackDone = false;
    std::string jumpToTallObjectAnimationName;
    std::string jumpToGroundAnimationName;
    float jumpToTallObjectAnimationPercent = 0;
    float jumpToGroundAnimationPercent = 0;
    engine::Ref<EnemySpotJumpSettings> enemySpotJumpSettings;
    bool isFlying = false;
    bool waitFlying = false;
    engine::Ref<TallObject> activeTall;
    // One of activeTall's spots: read only while activeTall lives.
    Spot* activeSpot = nullptr;
    float timeFly = 0;
    float evulateFly = 0;
    float lifeFly = 0;
    engine::Tween jumpTweener;
    // The flight back after a jump cut short by the hero; killed with a ragdoll.
    engine::Tween returnTweener;

    // A jumping hero meets this enemy in mid-air (CancelFly): the enemy takes the hit and flies back
    // the way it came, along with the hero's jump. Or, waiting in the hero's path, it is knocked onto
    // or off the platform in a jump that follows the hero's.
    virtual void CancelFly(PunchAttack& punchAttack, const std::function<void()>& damageAction);
    virtual void CancelFlyToTallObject(PunchAttack& punchAttack, const std::function<void()>& damageAction);
    virtual void CancelFlyToGround(PunchAttack& punchAttack, const std::function<void()>& damageAction);
    // What a template of this kind lacks for its behaviour to run, or empty; the enemies table
    // refuses such a template.
    virtual std::string TemplateFault() const { return {}; }

protected:
    // Shared by the kinds' state loops.
    // The hero of the enemy's level (the running level outside tests).
    Character* LevelHero();
    // Faces along Enemy.Direction; no turn while it is zero.
    void LookAlongDirection();
    // Faces along Enemy.Direction and moves by it × enemy time × speed.
    void WalkAlongDirection();
    // Enemy.DeltaTime × the attack-speed stat: wind-ups and strikes run on it.
    float AttackDeltaTime();
    // A damageable target within `reach` − the enemy's radius takes the enemy's damage. True when
    // the hit was dealt.
    bool HitTarget(float reach);
    // The hero may throw no prop between min and max while this enemy's attack is prepared; a
    // new range replaces this enemy's last one.
    void SetTossForbidden(float min, float max);
    // From the enemy's x towards its target (left when the target's x is lower), `length` long.
    void SetTossForbiddenTowardsTarget(float length);
    void RemoveTossForbidden();
    // Whether the target is the hero.
    bool TargetIsHero() const;
    bool HasLiveTarget() const;
    // The kinds' frame: the walk's animation speed ("Velocity", left alone when animateVelocity
    // is negative), the facing, the kind's state step and, when the step asks, the queue spacing.
    void RunFrame(float animateVelocity);
    // One state step of the kind; true when the enemy should keep its place in the queue.
    virtual bool Step() { return false; }
    // After a strike: creeping towards the target until the enemy's attack delay has passed on
    // its own clock, then looking for a target again.
    void CreepingCooldown();
    // Before the first strike: creeping towards the target until the enemy's first-attack delay
    // has passed, counted in `frameTime` steps (the kinds differ in the clock), then moving in.
    void CreepingFirstWait(float frameTime);
    // The same two waits standing still. The first-attack wait counts the engine's frame time (a
    // stun does not stop it) and, with `restartIdle`, plays "State" from its start as it ends.
    void StandingCooldown();
    void StandingFirstWait(bool restartIdle);

private:
    // The spot of activeTall, or null once the platform is gone.
    Spot* ActiveSpot() const;
    // Clears the spot's ends (and its jumper, with `flying`) where they are this enemy, then
    // forgets the platform.
    void ReleaseSpot(bool flying);
    // The jump tuning; a kind whose set-up skipped the base's reads the data's now.
    EnemySpotJumpSettings* JumpSettings();
    // Jumps through `spot` when its far end is free, else waits frozen holding its own end.
    void JumpOrWait(Spot& spot, bool up, PunchAttack* punchAttack);
    // The jump through activeSpot, its ends already taken.
    void StartJump(bool up, PunchAttack* punchAttack);
    // A jump's end: walking again from a fresh place in a queue, the end it left given up.
    void Land(bool up, Spot* spot);
    // The jump is over or cut short: the enemy walks and looks for targets again.
    void ClearJumpFlags();
    // Where the mid-air punch shows: between this enemy's pelvis and the hero's head, a little
    // towards the camera, moved by the punch's offsets.
    engine::Vector3 JumpPunchPoint(PunchAttack& punchAttack);
};

}  // namespace Orvik::RuntimeFlow
