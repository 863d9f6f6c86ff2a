/*
 * Sends a wave out from the hero when a hit lands, then moves it each frame and strikes what it
 * reaches. Influnce decides whether the hit releases a wave, works out its damage and hands
 * everything over through Init, which has to run before the first Update. The wave keeps no link
 * to the ability afterwards: it follows the hero's transform and destroys itself once its lifetime
 * is over or that transform is gone.
 */
#include "game/abilities/strikes/ability_galeblast_punch.h"

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

namespace {

constexpr float kPushDuration = 0.2f;

}  // namespace

// startDirection keeps the side of the cast for the wave's whole life, while direction turns with
// the movement; Update needs both.
void AbilityGaleblastPunchWave::Init(float damageRoll, engine::Vector2Int dir, engine::Transform* followed,
                                     float distance, float force, float lifetimeMax,
                                     const engine::AnimationCurve& curve) {
    damage = damageRoll;
    direction = dir;
    follow = followed;
    maxDistance = distance;
    pushForce = force;
    maxLifetime = lifetimeMax;
    positionCurve = curve;
    Face();
    if (followed) transform()->SetPosition(followed->position());
    lastPosition = transform()->position().x;
    startDirection = static_cast<float>(dir.x);
}

void AbilityGaleblastPunchWave::Face() {
    transform()->SetRotation(direction.x > 0 ? engine::Euler(0, 0, 0) : engine::Euler(0, 180, 0));
}

void AbilityGaleblastPunchWave::Update() {
    lifetime += StrikeSteps::DeltaTime();
    lastPosition = transform()->position().x;
    engine::Transform* hero = follow.get();
    Character* character = hero ? hero->GetComponent<Character>() : nullptr;
    if (!hero) {
        engine::Destroy(gameObject());
        return;
    }
    const float t = maxLifetime > 0 ? lifetime / maxLifetime : 1;
    // The offset is measured from where the hero stands now, so the wave shifts with the hero.
    // With a curve value of 0.5, maxDistance 4 and startDirection -1 it lies 2 units to the hero's
    // left.
    transform()->SetPosition(
        hero->position() + engine::Vector3Right * (positionCurve.Evaluate(t) * maxDistance * startDirection));
    const float x = transform()->position().x;
    const engine::Vector2Int was = direction;
    // The way is read from the real change of x, the hero's own steps included; an unchanged x
    // keeps the old way. A turn empties the struck list, which lets the same enemies be hit again.
    if (x > lastPosition) direction = {1, 0};
    if (x < lastPosition) direction = {-1, 0};
    if (direction != was) {
        _affectedEnemies.clear();
        Face();
    }
    if (character)
        StrikeSteps::StrikeReached(*character, static_cast<int>(startDirection), direction.x, x, hitOffset,
                                   damage, this, _affectedEnemies, [&](Enemy& enemy) {
                                       // The push follows the present way, so a returning wave
                                       // drives enemies back against the side of the cast.
                                       enemy.AddPushTween(direction, pushForce, this, kPushDuration, 0);
                                   });
    if (lifetime >= maxLifetime) engine::Destroy(gameObject());
}

void AbilityGaleblastPunch::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("PositionCurve", PositionCurve);
    f("maxDistance", maxDistance);
    f("pushForce", pushForce);
    f("maxLifetime", maxLifetime);
    f("delay", delay);
    f("damageMultiplyer", damageMultiplyer);
    f("_wavePrefab", _wavePrefab);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_wavePrefab) ctx->FailAt("_wavePrefab", "the galeblast punch needs its wave template");
        });
}

engine::Transform* AbilityGaleblastPunch::transform() const {
    Character* hero = character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilityGaleblastPunch::Influnce(Character& hero, Enemy&, float) {
    character = &hero;
    const float now = static_cast<float>(engine::Time::time());
    // After a wave at 10.0 with a delay of 1.5, hits release nothing until 11.5.
    if (now < lastTime + delay) return;
    lastTime = now;
    if (!_wavePrefab) return;
    // Rolled once per wave: a punch of 20 at a level value of 50 gives 10 for the whole flight.
    const float damage = SuperpowerSteps::PunchDamage(hero, damageMultiplyer) * CurrentLevelData() / 100;
    Runtime* runtime = Runtime::Instance();
    auto* wave = engine::Instantiate(_wavePrefab.get(), runtime ? runtime->transform() : nullptr, true);
    wave->Init(damage, hero.Direction(), hero.transform(), maxDistance, pushForce, maxLifetime,
               PositionCurve);
    if (engine::AudioManager::IsSoundGroupPlaying(SoundName)) engine::AudioManager::StopAllOfSound(SoundName);
    engine::AudioManager::PlaySound(SoundName);
}

}  // namespace Orvik::RuntimeFlow
