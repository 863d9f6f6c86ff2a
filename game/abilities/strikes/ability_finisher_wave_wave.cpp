/*
 * Carries a finisher's wave in a straight line along x, striking and pushing what it reaches,
 * until its distance is used up and it destroys itself.
 */
#include "game/abilities/strikes/ability_finisher_wave_wave.h"

#include "engine/math/quaternion.h"
#include "game/abilities/strikes/strike_steps.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr float kPushDuration = 0.2f;

}  // namespace

void AbilityFinisherWaveWave::Init(float damage, engine::Vector2Int direction, Character* hero) {
    _damage = damage;
    _direction = direction;
    _hero = hero;
    transform()->SetRotation(direction.x > 0 ? engine::Euler(0, 0, 0) : engine::Euler(0, 180, 0));
}

void AbilityFinisherWaveWave::Update() {
    // The step stays free of the direction's sign so that the distance run grows either way; only
    // the position uses the sign.
    const float step = _moveSpeed * StrikeSteps::DeltaTime();
    _passedDistance += step;
    transform()->SetPosition(transform()->position() +
                             engine::Vector3Right * (step * static_cast<float>(_direction.x)));
    // When the hero is gone the wave still runs its course but strikes nobody. The hit list is
    // passed in every frame so that earlier hits carry over.
    if (Character* hero = _hero.get())
        StrikeSteps::StrikeReached(*hero, _direction.x, _direction.x, transform()->position().x, hitOffset,
                                   _damage, this, _affectedEnemies, [&](Enemy& enemy) {
                                       enemy.AddPushTween(_direction, _pushForce, this, kPushDuration, 0);
                                   });
    if (_passedDistance >= _distance) engine::Destroy(gameObject());
}

}  // namespace Orvik::RuntimeFlow
