/*
 * Runs the drone as a state machine: Update moves and turns it by state, while tweens handle
 * bobbing, blinking, fading and dissolving. Init starts it following; a near enemy sends it to
 * MoveToEnemy, then Attack, where it fires its ray. The ray's end event, not Update, leads on to
 * PauseAfterAttack, and the turn that follows puts the drone back to following with _recharging
 * set. All states share _timer, which SwitchToState zeroes, so the recharge is measured from the
 * return to following. Init has to run before the first Update, since it supplies the hero, the
 * level data and the offsets.
 */
#include "game/abilities/allies/ability_attack_drone_drone.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/assets/field_context.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/abilities/allies/ability_attack_drone_ray.h"
#include "game/abilities/allies/ally_clock.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/particle_system_extension.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr const char* kDissolve = "_DissolveValue";
constexpr const char* kColor = "_Color";
// Height at which a hidden drone is parked.
constexpr float kParkHeight = 20;
// The aim counts as reached within this many degrees.
constexpr float kAimTolerance = 5;

// Runs one part of hiding; a failure is logged with the part's mark and the others still run.
template <class F>
void Guarded(const char* mark, F&& part) {
    // Only exceptions derived from std::exception are caught; anything else passes through to the
    // caller.
    try {
        part();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(e.what()) + mark);
    }
}

}  // namespace

// triggerRadius and attackOffset are not read here, because the ability supplies them through
// Init.
void AbilityAttackDroneDrone::Reflect(engine::Fields& f) {
    f("innerShineIdleFX", innerShineIdleFX);
    f("cannonIdleFX", cannonIdleFX);
    f("idleFXFadeTime", idleFXFadeTime);
    f("dissolveDuration", dissolveDuration);
    f("meshes", meshes);
    f("indicatorFX", indicatorFX);
    f("_rayPrefab", _rayPrefab);
    f("droneAdditionalRotation", droneAdditionalRotation);
    f("droneRotationSpeed", droneRotationSpeed);
    f("smoothTime", smoothTime);
    f("maxSpeed", maxSpeed);
    f("followDistanceDelta", followDistanceDelta);
    f("idleMoveDuration", idleMoveDuration);
    f("idleMoveYDelta", idleMoveYDelta);
    f("idleMoveEase", idleMoveEase);
    f("rootTransform", rootTransform);
    f("idleAttackMoveDuration", idleAttackMoveDuration);
    f("idleAttackMoveYDelta", idleAttackMoveYDelta);
    f("idleAttackMoveEase", idleAttackMoveEase);
    f("rotateAfterAttackTime", rotateAfterAttackTime);
    f("attackAngleMod", attackAngleMod);
    f("moveToEnemyDistanceDelta", moveToEnemyDistanceDelta);
    f("attackDelay", attackDelay);
    f("blinkPeriod", blinkPeriod);
    f("reloadIndicators", reloadIndicators);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!rootTransform) ctx->FailAt("rootTransform", "the drone needs the body that bobs");
            if (!_rayPrefab) ctx->FailAt("_rayPrefab", "the drone needs its ray template");
            if (reloadIndicators.empty())
                ctx->FailAt("reloadIndicators", "the drone needs its reload lights");
        });
}

// Offsets are fractions of the texture's width, about a third apart. None gives 0, the same cell
// as Green.
float AbilityAttackDroneDrone::CellOffset(IndicatorColor color) {
    switch (color) {
        case IndicatorColor::Green:
            return 0;
        case IndicatorColor::Yellow:
            return 0.33f;
        case IndicatorColor::Red:
            return 0.66f;
        case IndicatorColor::Black:
            return 1.0f;
        case IndicatorColor::None:
            break;
    }
    return 0;
}

// The level data is copied, so later changes to the caller's entry do not reach this drone. Both
// timers start at 0 with no recharge pending, so the first attack has to wait until the drone has
// followed for more than attackDelay seconds.
void AbilityAttackDroneDrone::Init(Character* character, engine::Vector3 droneOffset,
                                   const AttackDroneLevel& data, engine::Vector3 spawnPoint, float radius,
                                   engine::Vector3 offset) {
    _character = character;
    _data = data;
    _droneOffset = droneOffset;
    triggerRadius = radius;
    attackOffset = offset;
    transform()->SetPosition(spawnPoint);
    SwitchToState(State::FollowCharacter);
    _recharging = false;
    _timerSinceRecharge = 0;
    // Bob takes the body's present local height as its middle, so the body should be at rest here.
    StartIdle();
    // The lights are left as the template has them.
    _currentColor = IndicatorColor::Green;
    _destroyed = false;
    _levelEnded = false;
}

engine::Vector3 AbilityAttackDroneDrone::Position() const {
    return transform()->position();
}

Enemy* AbilityAttackDroneDrone::Target() const {
    return _target.get();
}

// Without a hero, or with a look direction of 0, the result is 1, which callers treat as facing
// right.
float AbilityAttackDroneDrone::FacingX() const {
    Character* hero = _character.get();
    if (!hero || hero->DirectionLook().x == 0) return 1;
    return static_cast<float>(hero->DirectionLook().x);
}

// Zeroing _timer here is what makes Recharge count from the moment of return. Code that sets
// _state directly, as Dissolve does, leaves the timer as it was.
void AbilityAttackDroneDrone::SwitchToState(State state) {
    _state = state;
    _timer = 0;
}

// Distances are measured from the drone, not from the hero, across all of the hero's layers. Empty
// references are skipped, and the result is null when there is no hero or no enemy. No radius is
// applied; the caller checks that.
Enemy* AbilityAttackDroneDrone::FindNearestEnemy() {
    Character* hero = _character.get();
    if (!hero) return nullptr;
    Enemy* nearest = nullptr;
    float best = 0;
    for (const auto& layer : hero->Layers())
        for (const engine::Ref<Enemy>& ref : layer->enemies) {
            Enemy* enemy = ref.get();
            if (!enemy) continue;
            const float distance = enemy->DistanceTo(transform());
            // Strictly nearer: a tie keeps queue order.
            if (!nearest || distance < best) {
                nearest = enemy;
                best = distance;
            }
        }
    return nearest;
}

// Builds the firing pose from values stored while flying to the enemy, so it does not need the
// enemy to exist any more. Only the pitch of the look rotation is used: with a pitch of 270 and
// attackAngleMod.x at -5, the result is -5 - 270 = -275, the same angle as 85. The yaw is the
// enemy's own yaw negated, shifted by attackAngleMod.y towards the side the enemy faces.
engine::Quaternion AbilityAttackDroneDrone::AimAtTarget() const {
    const engine::Quaternion look =
        engine::LookRotation(transform()->position() - _targetPoint, engine::Vector3Forward);
    const engine::Vector3 lookEuler = engine::EulerAngles(look);
    return engine::Euler(attackAngleMod.x - lookEuler.x,
                         -_targetRotation.y - attackAngleMod.y * engine::Sign(_targetDirection.x),
                         attackAngleMod.z);
}

void AbilityAttackDroneDrone::Update() {
    const float dt = AllyDeltaTime();
    engine::Transform* t = transform();
    switch (_state) {
        case State::FollowCharacter: {
            // Runs before the attack check. In the frame the recharge ends it also zeroes
            // _timerSinceRecharge, so the check below still fails and attackDelay is waited out in
            // full.
            if (_recharging) Recharge();
            if (_timerSinceRecharge > attackDelay && !_recharging) {
                Enemy* enemy = FindNearestEnemy();
                if (enemy && enemy->DistanceTo(t) <= triggerRadius) {
                    SwitchToState(State::MoveToEnemy);
                    // Stops the bob and centres the body, so that the flight and the aim are not
                    // disturbed by it.
                    KillIdle();
                    _target = enemy;
                    return;
                }
            }
            Character* hero = _character.get();
            if (!hero) return;
            const float facing = FacingX();
            engine::Vector3 offset = _droneOffset;
            if (facing > 0) offset.x = -offset.x;
            _destination = hero->transform()->position() + offset;
            const engine::Vector3 current = t->position();
            const engine::Vector3 next =
                engine::SmoothDamp(current, _destination, currentVelocity, smoothTime, maxSpeed, dt);
            // Compares this frame's step in x, not the distance left. With a small step the drone
            // turns like the hero; with a larger one it looks along its way.
            const engine::Quaternion base =
                std::abs(current.x - next.x) <= followDistanceDelta
                    ? hero->transform()->rotation()
                    : engine::LookRotation(_destination - current, engine::Vector3Up);
            // The extra yaw is mirrored with the hero's facing: by default 20 degrees when he
            // faces right, -20 when he faces left.
            const engine::Quaternion aim =
                base * engine::Euler(0, facing > 0 ? droneAdditionalRotation : -droneAdditionalRotation, 0);
            t->SetPositionAndRotation(next, engine::RotateTowards(t->rotation(), aim, droneRotationSpeed));
            _timer += dt;
            // Counts only while charged. With a reload time of 4 and an attackDelay of 0.5, the
            // next attack comes after about 3.96 + 0.5 = 4.46 seconds of following, if an enemy is
            // near.
            if (!_recharging) _timerSinceRecharge += dt;
            return;
        }
        case State::MoveToEnemy: {
            // The target may have gone since the last frame. Its replacement can be at any
            // distance, because triggerRadius is checked only on leaving FollowCharacter.
            if (!_target) {
                _target = FindNearestEnemy();
                if (!_target) {
                    SwitchToState(State::FollowCharacter);
                    return;
                }
            }
            Enemy* target = _target.get();
            // A dead target is swapped for the nearest enemy, or dropped, and the drone stays put
            // for this frame; flying resumes with the next Update.
            if (target->IsDead()) {
                _target = FindNearestEnemy();
                if (!_target) SwitchToState(State::FollowCharacter);
                return;
            }
            const engine::Vector3 facing = target->Direction();
            const engine::Vector3 at = target->transform()->position();
            _destination =
                at + engine::Vector3{attackOffset.x * engine::Sign(facing.x), attackOffset.y, attackOffset.z};
            const engine::Vector3 current = t->position();
            const engine::Vector3 next =
                engine::SmoothDamp(current, _destination, currentVelocity, smoothTime, maxSpeed, dt);
            // Stored each frame so that Attack works from the last values seen. The aim point lies
            // at height 0 and does not follow the enemy once the drone has switched to Attack.
            _targetPoint = {at.x, 0, at.z};
            _targetRotation = target->transform()->eulerAngles();
            _targetDirection = facing;
            // Only x counts. Beyond 1 unit the drone looks along its flight; within 1 it already
            // tilts into the firing pose, so less turning is left for Attack. At
            // moveToEnemyDistanceDelta or less, 0.15 by default, it switches.
            const float gap = std::abs(_destination.x - next.x);
            const engine::Quaternion goal =
                gap <= 1 ? AimAtTarget() : engine::LookRotation(_destination - current, engine::Vector3Up);
            const engine::Quaternion turned = engine::RotateTowards(t->rotation(), goal, droneRotationSpeed);
            if (gap <= moveToEnemyDistanceDelta) {
                // Cleared on entry to Attack, so each attack can fire once.
                rayShot = false;
                SwitchToState(State::Attack);
            }
            t->SetPositionAndRotation(next, turned);
            return;
        }
        case State::Attack: {
            // _destination is still the one from MoveToEnemy, so the drone settles over that spot
            // while it turns.
            const engine::Vector3 next =
                engine::SmoothDamp(t->position(), _destination, currentVelocity, smoothTime, maxSpeed, dt);
            const engine::Quaternion aim = AimAtTarget();
            const engine::Quaternion before = t->rotation();
            // The angle between the rotations, not between Euler read-backs, which wrap at 0/360.
            if (engine::Angle(before, aim) < kAimTolerance && !rayShot) {
                // Set before firing, because the aim stays within tolerance on later frames and
                // would otherwise fire again.
                rayShot = true;
                Character* hero = _character.get();
                // The ray is made at the first shot and reused while _ray holds it, so its damage
                // is fixed then. A special damage of 40 with a multiplier of 0.5 gives 20; without
                // a hero it is 0. As a child of the body it moves with the attack bob.
                if (!_ray && _rayPrefab && rootTransform) {
                    engine::GameObject* made =
                        Pool::Instance()->Get(_rayPrefab->gameObject(), rootTransform.get());
                    _ray = made->GetComponent<AbilityAttackDroneRay>();
                    if (AbilityAttackDroneRay* ray = _ray.get()) {
                        const float special = hero ? Orvik::Data::DB::Instance()->damage()->GetSpecialDamage(
                                                         Orvik::Data::DamageData::ItemID::PUNCH_0, *hero)
                                                   : 0.0f;
                        ray->SetCharacter(hero);
                        ray->Init(special * _data._damageMultiplierPerPeriod, _data._damageRadius,
                                  _data._rayDuration, _data._damagePeriod);
                    }
                }
                if (AbilityAttackDroneRay* ray = _ray.get()) {
                    ray->transform()->SetPosition(t->position());
                    ray->transform()->SetLocalRotation(engine::Euler(-90, 0, 0));
                    ray->Shoot(_targetPoint);
                    // The id is kept so that OnRayEnded can remove this listener; otherwise each
                    // shot would add one more to the reused ray.
                    rayEndListener = ray->rayEnd.AddListener([this] { OnRayEnded(); });
                    StartAttackIdle();
                }
            }
            t->SetPositionAndRotation(next, engine::RotateTowards(before, aim, droneRotationSpeed));
            _timer += dt;
            return;
        }
        // Update does nothing here: the tween callbacks from OnRayEnded, or Show after hiding,
        // move the drone on.
        case State::PauseAfterAttack:
            return;
    }
}

// Ends the attack. The order matters: KillAttackIdle puts the body back at its origin before
// StartIdle reads its height, or the idle bob would be centred on wherever the attack bob had
// stopped.
void AbilityAttackDroneDrone::OnRayEnded() {
    if (AbilityAttackDroneRay* ray = _ray.get()) ray->rayEnd.RemoveListener(rayEndListener);
    SetIndicatorColor(IndicatorColor::Red);
    KillAttackIdle();
    StartIdle();
    SwitchToState(State::PauseAfterAttack);
    // Then the turn away, and the recharge once it is done.
    auto turn = [this] {
        // The cannon's fade may call this late; after OnDestroy the turn must not start.
        if (_destroyed) return;
        const float y = transform()->eulerAngles().y;
        // Turns to the side the drone already faces. With the default 20 degrees, a yaw of 90
        // gives 110 and a yaw of 270 gives -110.
        const float yaw = (y > 0 && y < 180) ? droneAdditionalRotation + 90 : -90 - droneAdditionalRotation;
        turnTween = engine::TransformTweens::Rotate(transform(), {0, yaw, 0}, rotateAfterAttackTime)
                        .OnComplete([this] {
                            // Zeroes _timer before the recharge is flagged, so neither the fade
                            // nor the turn counts towards the reload time.
                            SwitchToState(State::FollowCharacter);
                            _recharging = true;
                        });
    };
    // Fade-ins from the last recharge may still be running and would work against the fade-outs.
    innerFade.Kill();
    cannonFade.Kill();
    if (engine::ParticleSystem* inner = innerShineIdleFX.get())
        innerFade = ParticleSystemExtension::FadeOutV2(inner, idleFXFadeTime);
    // The turn waits for the cannon's fade; without a cannon effect it starts at once. With the
    // defaults, recharging begins about 1 + 0.5 = 1.5 seconds after the ray ends.
    if (engine::ParticleSystem* cannon = cannonIdleFX.get())
        cannonFade = ParticleSystemExtension::FadeOutV2(cannon, idleFXFadeTime).OnComplete(turn);
    else
        turn();
}

void AbilityAttackDroneDrone::Recharge() {
    // No reload time: recharged at once.
    const float p = _data._reloadTime > 0 ? _timer / _data._reloadTime : 1.0f;
    // With a reload time of 4 the lights are red at first, yellow from 2 seconds and green from
    // 3.96, when the drone counts as charged.
    if (p >= 0.99f) {
        _timerSinceRecharge = 0;
        _recharging = false;
        SetIndicatorColor(IndicatorColor::Green);
    } else if (p >= 0.5f) {
        SetIndicatorColor(IndicatorColor::Yellow);
    } else if (p >= 0) {
        SetIndicatorColor(IndicatorColor::Red);
    } else {
        // Below 0 or not a number.
        SetIndicatorColor(IndicatorColor::Green);
    }
}

// Only raises a flag: the blink's next step sees it and brightens the lights smoothly instead of
// cutting off. With no blink running there is nothing to stop.
void AbilityAttackDroneDrone::StopBlink() {
    if (blinkTween.IsActive()) stopBlinking = true;
}

void AbilityAttackDroneDrone::SetIndicatorColor(IndicatorColor color) {
    // Recharge calls this on every frame, so without this return Red would restart its blink each
    // time and never get past the start.
    if (color == _currentColor) return;
    _currentColor = color;
    switch (color) {
        case IndicatorColor::Green:
            StopBlink();
            // The shine comes back with Green and the cannon effect with Yellow, undoing the two
            // fade-outs made in OnRayEnded.
            if (engine::ParticleSystem* inner = innerShineIdleFX.get()) {
                innerFade.Kill();
                innerFade = ParticleSystemExtension::FadeInV2(inner, idleFXFadeTime);
            }
            break;
        case IndicatorColor::Yellow:
            StopBlink();
            if (engine::ParticleSystem* cannon = cannonIdleFX.get()) {
                cannonFade.Kill();
                cannonFade = ParticleSystemExtension::FadeInV2(cannon, idleFXFadeTime);
            }
            break;
        case IndicatorColor::Red: {
            // A blink still on its way out gives way to the new one at once.
            blinkTween.Kill();
            blinkStopTween.Kill();
            stopBlinking = false;
            blinkValue = 1;
            // Swings the lights between full colour and black without end, until stopBlinking is
            // raised or the tween is killed.
            blinkTween = engine::Tweens::To([this] { return blinkValue; },
                                            [this](float t) {
                                                // Stored first, because the closing tween below
                                                // starts from this value.
                                                blinkValue = t;
                                                if (!stopBlinking) {
                                                    SetBlinkColor({t, t, t, 1});
                                                    return;
                                                }
                                                // Replaces the endless blink with one last rise to
                                                // full colour, timed by the distance left: from 0.25
                                                // with a blinkPeriod of 1 it takes 0.75 seconds.
                                                blinkTween.Kill();
                                                blinkStopTween =
                                                    engine::Tweens::To([this] { return blinkValue; },
                                                                       [this](float v) {
                                                                           blinkValue = v;
                                                                           SetBlinkColor({v, v, v, 1});
                                                                       },
                                                                       1.0f, (1 - blinkValue) * blinkPeriod,
                                                                       gameObject())
                                                        .OnComplete([this] {
                                                            // Clears the handle and the flag together, so that
                                                            // the blink no longer counts as active and a later
                                                            // one starts unflagged.
                                                            blinkTween = engine::Tween();
                                                            stopBlinking = false;
                                                        });
                                            },
                                            0.0f, blinkPeriod, gameObject())
                             .SetLoops(-1, engine::LoopType::Yoyo);
            break;
        }
        case IndicatorColor::Black:
            StopBlink();
            break;
        case IndicatorColor::None:
            break;
    }
    // Applies to each colour, so the lights show the right cell at once even while a blink is
    // still fading out.
    const float offset = CellOffset(color);
    for (const auto& indicator : reloadIndicators)
        if (engine::MeshRenderer* light = indicator.get())
            light->material()->SetTextureOffset(TexName, {offset, 0});
}

void AbilityAttackDroneDrone::SetBlinkColor(engine::Color color) {
    for (const auto& indicator : reloadIndicators)
        if (engine::MeshRenderer* light = indicator.get()) light->material()->SetColor(kColor, color);
}

// Builds an endless bob lasting 4 * d: up by delta, down by twice delta in twice the time, then
// back to the middle, so that the restart has no jump. With d and delta at 0.5 and a middle of 0,
// the body is at 0.5 after 0.5 seconds, at -0.5 after 1.5 and at 0 after 2. Without a body the
// sequence is empty.
engine::Sequence AbilityAttackDroneDrone::Bob(float d, float delta, engine::Ease ease) {
    engine::Transform* root = rootTransform.get();
    engine::Sequence seq = engine::Tweens::Sequence(gameObject());
    if (!root) return seq;
    const float y0 = root->localPosition().y;
    seq.Insert(0, engine::TransformTweens::LocalMoveY(root, y0 + delta, d).SetEase(ease));
    seq.Insert(d, engine::TransformTweens::LocalMoveY(root, y0 - delta, 2 * d).SetEase(ease));
    seq.Insert(3 * d, engine::TransformTweens::LocalMoveY(root, y0, d).SetEase(ease));
    seq.SetLoops(-1, engine::LoopType::Restart);
    return seq;
}

void AbilityAttackDroneDrone::StartIdle() {
    // Two bobs on the same body would pull against each other, so the old one goes first.
    idleMoveSeq.Kill();
    idleMoveSeq = Bob(idleMoveDuration, idleMoveYDelta, idleMoveEase);
}

void AbilityAttackDroneDrone::StartAttackIdle() {
    idleAttackMoveSeq.Kill();
    idleAttackMoveSeq = Bob(idleAttackMoveDuration, idleAttackMoveYDelta, idleAttackMoveEase);
}

void AbilityAttackDroneDrone::KillIdle() {
    idleMoveSeq.Kill(true);
    // Back at the origin, so the next Bob takes 0 as its middle height instead of drifting.
    if (engine::Transform* root = rootTransform.get()) root->SetLocalPosition({0, 0, 0});
}

void AbilityAttackDroneDrone::KillAttackIdle() {
    idleAttackMoveSeq.Kill(true);
    if (engine::Transform* root = rootTransform.get()) root->SetLocalPosition({0, 0, 0});
}

// 0 is solid and 1 is fully dissolved.
void AbilityAttackDroneDrone::SetDissolve(float value) {
    for (const auto& mesh : meshes)
        if (engine::MeshRenderer* body = mesh.get()) body->material()->SetFloat(kDissolve, value);
}

void AbilityAttackDroneDrone::Dissolve() {
    // Set first, so that Update no longer moves the drone or starts an attack while it fades.
    _state = State::PauseAfterAttack;
    Guarded("_Dissolve", [this] {
        dissolveTween.Kill();
        // Shared by the two lambdas, because it has to outlive this call.
        auto t = std::make_shared<float>(0.0f);
        const float duration = dissolveDuration;
        // The tween runs from 0 to duration and is divided by it: 0.25 of 0.5 seconds gives 0.5. A
        // duration of 0 gives 1 directly, avoiding a division by zero.
        dissolveTween = engine::Tweens::To([t] { return *t; },
                                           [this, t, duration](float v) {
                                               *t = v;
                                               SetDissolve(duration > 0 ? v / duration : 1);
                                           },
                                           duration, duration, gameObject())
                            .OnComplete([this] {
                                engine::Vector3 p = transform()->position();
                                p.y = kParkHeight;
                                transform()->SetPosition(p);
                                gameObject()->SetActive(false);
                            });
    });
    Guarded("_Ray", [this] {
        if (AbilityAttackDroneRay* ray = _ray.get()) ray->StopRay();
    });
    Guarded("_indicatorFX", [this] {
        // A blink cut off halfway would leave the lights dark, so they go back to full colour.
        SetBlinkColor(engine::Color::white);
        if (engine::GameObject* fx = indicatorFX.get()) fx->SetActive(false);
    });
    Guarded("_End", [this] {
        blinkTween.Kill();
        blinkStopTween.Kill();
        // Centres the body as well, so the attack bob below needs only a plain kill.
        KillIdle();
        idleAttackMoveSeq.Kill();
    });
}

void AbilityAttackDroneDrone::Show() {
    // After EndLevel a hidden drone stays hidden.
    if (_levelEnded) return;
    // A dissolve still running would park the drone again.
    dissolveTween.Kill();
    gameObject()->SetActive(true);
    // A drone that is already following keeps its timer. One coming back from Dissolve gets it
    // zeroed while _recharging is kept, so an interrupted recharge starts over from the beginning.
    if (_state != State::FollowCharacter) SwitchToState(State::FollowCharacter);
    StartIdle();
    if (engine::GameObject* fx = indicatorFX.get()) fx->SetActive(true);
    // Also undoes a dissolve that was cut off partway.
    SetDissolve(0);
}

// Stops the ray and blocks later Show calls; the state and the body are left as they are.
void AbilityAttackDroneDrone::EndLevel(Character&) {
    _levelEnded = true;
    if (AbilityAttackDroneRay* ray = _ray.get()) ray->StopRay();
}

void AbilityAttackDroneDrone::OnDestroy() {
    // Read by the turn in OnRayEnded, which may be called after this point. The tweens killed
    // below would otherwise go on writing to this object's members and body.
    _destroyed = true;
    blinkTween.Kill();
    blinkStopTween.Kill();
    KillIdle();
    idleAttackMoveSeq.Kill();
}

}  // namespace Orvik::RuntimeFlow
