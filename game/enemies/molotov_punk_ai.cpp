/*
 * Runs an enemy that throws its bottles at the hero first and fights hand to hand once they are
 * used up. Step is the state machine: Move decides on an attack, BeginAttack leads to Charge or
 * straight to Attack, and Cooldown or Wait leads back to the search. Whether countProjectile is
 * above 0 selects the durations, animations and ending of an attack. The states share _timer, so a
 * state that counts from the start depends on the one before it having reset it.
 */
#include "game/enemies/molotov_punk_ai.h"

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "game/combat/character.h"
#include "game/enemies/enemy.h"
#include "game/enemies/molotov_punk_molotov.h"

namespace Orvik::RuntimeFlow {

void MolotovPunkAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_distanceAttack", _distanceAttack);
    f("_durationCharger", _durationCharger);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
    f("_distanceThrow", _distanceThrow);
    f("_durationChargeThrow", _durationChargeThrow);
    f("_durationThrow", _durationThrow);
    f("_normalizeThrow", _normalizeThrow);
    f("_speedFlyProjectileByDistance", _speedFlyProjectileByDistance);
    f("_damageProjectileMultiplier", _damageProjectileMultiplier);
    f("_visualProjectile", _visualProjectile);
    f("_templateProjectile", _templateProjectile);
    f("countProjectile", countProjectile);
    f("_awaitLandingProjectile", _awaitLandingProjectile);
    f("_waitAfterLaunchProjectile", _waitAfterLaunchProjectile);
}

std::string MolotovPunkAI::TemplateFault() const {
    if (!_templateProjectile) return "gives its MolotovPunkAI no bottle (_templateProjectile)";
    // An empty curve has no keys for the loop to reject, so its length is tested first. After that
    // a single key at or below 0 is enough to fail.
    bool flies = _speedFlyProjectileByDistance.length() > 0;
    for (const auto& key : _speedFlyProjectileByDistance.keys()) flies = flies && key.value > 0;
    // A bottle without speed never lands.
    if (!flies) return "gives its MolotovPunkAI a bottle speed curve that is empty or not above 0";
    return {};
}

void MolotovPunkAI::Start() {
    // A punk set up without bottles starts in melee and must not show one in its hand.
    if (countProjectile < 1)
        if (engine::GameObject* visual = _visualProjectile.get()) visual->SetActive(false);
}

void MolotovPunkAI::Update() {
    RunFrame(_animateVelocity);
}

void MolotovPunkAI::BeginAttack() {
    // Charge and Attack both count from 0, and the timer may still hold time from an earlier
    // state.
    _timer = 0;
    if (_durationCharger == 0) {
        _state = State::Attack;
        // Cleared on every attack, also without a wind-up: else only the first would land.
        _isAttackDone = false;
    } else {
        _state = State::Charge;
    }
}

bool MolotovPunkAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    // Read once per step, so lowering the count at the end of a throw does not switch this step to
    // the melee branch.
    const bool bottles = countProjectile > 0;
    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTarget();
            if (_target) _state = State::Move;
            break;
        case State::Move: {
            if (!HasLiveTarget()) {
                _state = State::Wait;
                return false;
            }
            Character* hero = LevelHero();
            // Tested before the target is looked at: a hero in range draws a bottle even while the
            // punk is after something else. The first-attack delay does not apply to throws.
            if (hero && bottles && enemy->DistanceTo(hero) < _distanceThrow) {
                BeginAttack();
                return false;
            }
            ITarget* target = _target.get();
            if (TargetIsHero()) {
                // MoveToTarget is false on arrival. The extra 0.1 lets the punk stop a little
                // short of the hero: an approach distance of 1.2 becomes 1.3.
                if (!MoveToTarget(target->ApproachDistance() + 0.1f)) {
                    if (enemy->FirstDelayAttack().Value() == 0 || _isFirstAttackDone) {
                        BeginAttack();
                    } else {
                        _timer = 0;
                        _state = State::FirstAttack;
                    }
                }
            } else if (!MoveToTarget(target->ApproachDistance())) {
                // Only the hero is struck in melee. With any other target the punk goes through
                // Wait and back to Move while that target lives.
                _state = State::Wait;
            }
            break;
        }
        case State::FirstAttack:
            // On the engine's frame time: a slowed punk does not wait longer.
            CreepingFirstWait(static_cast<float>(engine::Time::deltaTime()));
            break;
        case State::Charge: {
            const float d = bottles ? _durationChargeThrow : _durationCharger;
            if (_timer > d) {
                _state = State::Attack;
                _isAttackDone = false;
                // Attack reads the same timer; without the reset it would begin with the wind-up's
                // time already counted.
                _timer = 0;
            } else {
                if (animator) animator->CrossFade(bottles ? "ThrowCharge" : "Charge", 0.1f, 0, _timer / d);
                _timer += AttackDeltaTime();
            }
            break;
        }
        case State::Attack:
            if (!bottles) {
                if (_timer > _durationAttack) {
                    _timer = 0;
                    _state = State::Cooldown;
                    break;
                }
                const float n = _timer / _durationAttack;
                if (animator) animator->CrossFade("Attack", 0.1f, 0, n);
                // A freeze holds back the hit but not the timer. If it lifts before the strike
                // ends, the hit lands late; if not, the strike passes without one.
                if (!enemy->FreezeAttack && n > _normalizeDamage && !_isAttackDone) {
                    HitTarget(_distanceAttack);
                    _isAttackDone = true;
                }
            } else {
                if (_timer > _durationThrow) {
                    // Counted at the end of the throw, not at the release, so the throw's
                    // remaining frames still run as a throw. With 2 bottles the first throw leads
                    // to Cooldown and the second to Wait, after which the punk fights in melee.
                    --countProjectile;
                    _state = countProjectile > 0 ? State::Cooldown : State::Wait;
                    if (animator) animator->CrossFade("State", 0.1f);
                    _timer = 0;
                    break;
                }
                const float n = _timer / _durationThrow;
                if (animator) animator->CrossFade("Throw", 0.1f, 0, n);
                if (!enemy->FreezeAttack && n > _normalizeThrow && !_isAttackDone) {
                    if (Character* hero = LevelHero()) Throw(*hero);
                    _isAttackDone = true;
                }
            }
            // The finished branches above break out before this line, so the next state gets a
            // timer of exactly 0.
            _timer += AttackDeltaTime();
            break;
        case State::Cooldown:
            // With the bottles gone the punk keeps closing in between strikes; with one left it
            // makes no move here.
            if (!bottles) MoveToTarget(0.01f);
            if (_timer > enemy->DelayAttack().Value()) {
                // Throw hid the bottle in the hand; it comes back only when another is left to
                // throw.
                if (bottles)
                    if (engine::GameObject* visual = _visualProjectile.get()) visual->SetActive(true);
                _timer = 0;
                _state = State::FindTarget;
            } else {
                _timer += enemy->DeltaTime();
            }
            break;
        case State::Wait:
            // Two ways to wait: a fixed time after the launch, or until the thrown bottle is gone.
            // A punk that lost its target passes through here too.
            if (!_awaitLandingProjectile) {
                if (_timer < _waitAfterLaunchProjectile) {
                    _timer += enemy->DeltaTime();
                    break;
                }
                _timer = 0;
            } else if (currentProjectile) {
                // Stands still until the bottle's object has gone.
                return false;
            }
            // The next state is chosen only after the wait is over, so a target that died
            // meanwhile leads to a new search.
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            break;
        default:
            break;
    }
    return true;
}

void MolotovPunkAI::Throw(Character& hero) {
    class Enemy* enemy = Enemy();
    engine::GameObject* visual = _visualProjectile.get();
    if (visual) visual->SetActive(false);
    // The hidden hand bottle still gives the launch point and rotation; without one the punk's own
    // transform does.
    engine::Transform* from = visual ? visual->transform() : enemy->transform();
    MolotovPunkMolotov* bottle = engine::Instantiate(_templateProjectile, from->position(), from->rotation());
    currentProjectile = bottle;
    // The curve is read by the share of the throwing distance: with 8 as the limit, a hero at 4
    // reads it at 0.5. The clamp matters because the hero may have run past the limit during the
    // wind-up, and 10 then reads as 1.
    bottle->speedFly =
        _speedFlyProjectileByDistance.Evaluate(engine::Clamp01(enemy->DistanceTo(&hero) / _distanceThrow));
    bottle->targetPosition = hero.Position();
    bottle->damageAffector = enemy->Damage().Value() * _damageProjectileMultiplier;
    bottle->hero = &hero;
    // Comes after speed, target, damage and hero are filled in, so the flight starts with its
    // values complete.
    bottle->Launch();
}

}  // namespace Orvik::RuntimeFlow
