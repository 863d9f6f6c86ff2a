/*
 * Drives a ranged attacker through finding the hero, walking with a running cooldown, and a timed
 * throw. One _timer serves both the cooldown and the throw, so it is set anew on entering each.
 * Step calls Release at the set moment of the throw; the derived kind raises _shootFxPlay there,
 * and LateUpdate plays the effects later in the frame and clears the flag.
 */
#include "game/enemies/launcher_thug_ai.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_manager.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void LauncherThugAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("_distanceAttack", _distanceAttack);
    f("_durationCooldown", _durationCooldown);
    f("_durationCooldownFirstAttack", _durationCooldownFirstAttack);
    f("_durationAttack", _durationAttack);
    f("_normalizeDamage", _normalizeDamage);
    f("_animateVelocity", _animateVelocity);
    f("_shootFxRoot", _shootFxRoot);
    f("_xOffset", _xOffset);
}

std::string LauncherThugAI::MuzzleFault() const {
    return _shootFxRoot ? std::string() : "gives its thrower no muzzle (_shootFxRoot)";
}

engine::GameObject* LauncherThugAI::TakeProjectile(const engine::GameObject* projectileTemplate) {
    Runtime* runtime = Runtime::Instance();
    return Pool::Instance()->Get(projectileTemplate, runtime ? runtime->transform() : nullptr);
}

void LauncherThugAI::Start() {
    // Only the first throw uses this value; the end of each attack puts the regular cooldown in
    // its place.
    currentCooldown = _durationCooldownFirstAttack;
}

void LauncherThugAI::Update() {
    // Over a dead hero the thrower freezes in its pose.
    if (TargetIsHero() && _target->IsDead()) return;
    RunFrame(_animateVelocity);
}

bool LauncherThugAI::Step() {
    class Enemy* enemy = Enemy();
    engine::Animator* animator = enemy->Animator();
    switch (_state) {
        case State::FindTarget:
            // A target that is still alive is kept; otherwise only the level's hero is considered.
            if (!HasLiveTarget()) _target = LevelHero();
            if (_target) {
                _state = State::Move;
                // A throw may come up to a second early.
                _timer = engine::Random::Range(0.0f, 1.0f);
            }
            break;
        case State::Move:
            if (!HasLiveTarget()) {
                // The random head start is dropped here, so if the target is live again by the
                // next step the full cooldown runs from 0.
                _timer = 0;
                _state = State::Wait;
                return false;
            }
            // Arrival affects only the walk animation. The cooldown also runs on the way, so a
            // throw can start before the distance is reached.
            if (!MoveToTarget(_distanceAttack) && StillOnArrival() && animator)
                animator->SetFloat("Velocity", 0);
            _timer += enemy->DeltaTime();
            // With a cooldown of 2 and a head start of 0.6, the throw begins after about 1.4
            // seconds of enemy time.
            if (_timer > currentCooldown) {
                _isAttackDone = false;
                _state = State::Attack;
                _timer = 0;
            }
            break;
        case State::Attack:
            if (_timer > _durationAttack) {
                _state = State::FindTarget;
                _timer = 0;
                currentCooldown = _durationCooldown;
            } else {
                const float n = _timer / _durationAttack;
                // The pose is set from the timer each step, which keeps the animation and the
                // moment of release together. With a duration of 0.2 and a mark of 0.5, the
                // release comes once the timer has passed 0.1.
                if (animator) animator->CrossFade("Attack", 0, 0, n);
                if (n > _normalizeDamage && !_isAttackDone) {
                    if (Character* hero = LevelHero()) Release(*hero);
                    // Set even when there was no hero to fire at: the throw is spent and is not
                    // tried again in this attack.
                    _isAttackDone = true;
                }
                _timer += AttackDeltaTime();
            }
            break;
        case State::Wait:
            _state = HasLiveTarget() ? State::Move : State::FindTarget;
            break;
        default:
            break;
    }
    return true;
}

void LauncherThugAI::LateUpdate() {
    if (!_shootFxPlay) return;
    // Cleared before playing, so one release gives one set of effects. The sound plays even
    // without a muzzle.
    _shootFxPlay = false;
    if (engine::Transform* root = _shootFxRoot.get()) {
        auto* pool = Orvik::FX::FXPool::Instance();
        pool->Play(ShootFx(), root->position(), root->rotation());
        pool->Play(Orvik::FX::FXType::GrenadeThugShootExplosion, root->position(), root->rotation());
    }
    engine::AudioManager::PlaySound(ShootSound(), 1);
}

}  // namespace Orvik::RuntimeFlow
