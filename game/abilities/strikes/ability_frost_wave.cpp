/*
 * Sends a pooled cold wave from the hero on one chosen attack and tints the enemies it reaches.
 * Influnce works out the damage, takes a wave from the pool and hands it the cast values through
 * Init; Update then places it by a curve over its lifetime and strikes. At the end of its life the
 * wave stays out of the pool a while longer, because its hit list is still needed to fade the tint
 * back.
 */
#include "game/abilities/strikes/ability_frost_wave.h"

#include "engine/assets/field_context.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tweens.h"
#include "game/abilities/strikes/strike_steps.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"

namespace Orvik::RuntimeFlow {

void AbilityFrostWaveWave::Reflect(engine::Fields& f) {
    f("hitOffset", hitOffset);
    f("affector", affector);
    f("destructionDelay", destructionDelay);
    f("_frozenSaturation", _frozenSaturation);
    f("_frozenModR", _frozenModR);
    f("_frozenModG", _frozenModG);
    f("_frozenModB", _frozenModB);
    f("_coldTintChangeTime", _coldTintChangeTime);
    f("fx", fx);
}

ColdTint AbilityFrostWaveWave::Tint() const {
    return {_frozenSaturation, _frozenModR, _frozenModG, _frozenModB, _coldTintChangeTime};
}

void AbilityFrostWaveWave::Init(float damageRoll, engine::Vector2Int dir, Character* hero, float distance,
                                float lifetimeMax, const engine::AnimationCurve& curve) {
    damage = damageRoll;
    direction = {static_cast<float>(dir.x), static_cast<float>(dir.y), 0};
    intDirection = dir.x;
    caster = hero;
    maxDistance = distance;
    maxLifetime = lifetimeMax;
    positionCurve = curve;
    castPosition = hero ? hero->transform()->position() : transform()->position();
    transform()->SetPositionAndRotation(castPosition,
                                        dir.x > 0 ? engine::Euler(0, 0, 0) : engine::Euler(0, 180, 0));
}

void AbilityFrostWaveWave::Update() {
    if (destroying) return;
    // Tested before the lifetime grows, so the step that passes maxLifetime still moves and
    // strikes, and the return comes one Update later.
    if (lifetime >= maxLifetime) {
        ReturnToPool();
        return;
    }
    lifetime += StrikeSteps::DeltaTime();
    const float t = maxLifetime > 0 ? lifetime / maxLifetime : 1;
    // Placed from the cast point, not added to the last position: a curve value of 0.5 with a
    // maxDistance of 8 puts the wave 4 units out at any frame rate.
    transform()->SetPosition(castPosition + direction * (positionCurve.Evaluate(t) * maxDistance));
    Character* hero = caster.get();
    // Without its caster the wave has no queues to strike, but it has already moved and aged, so
    // it still ends on time.
    if (!hero) return;
    StrikeSteps::StrikeReached(*hero, intDirection, intDirection, transform()->position().x, hitOffset,
                               damage, this, _affectedEnemies, [&](Enemy& enemy) {
                                   if (affector) enemy.AddAffector<Affector>(affector.get());
                                   Tint().Tween(enemy, 0, 1);
                               });
}

void AbilityFrostWaveWave::ReturnToPool() {
    // A second call during the waits below would book another thaw and another return to the pool.
    if (destroying) return;
    destroying = true;
    // The effect is moved up beside the wave, keeping its place in the world; the last callback
    // puts it back under the wave.
    if (engine::ParticleSystem* effect = fx.get())
        effect->transform()->SetParent(transform()->parent(), true);
    const ColdTint tint = Tint();
    // Two waits in a row: destructionDelay until the tint starts to fade, then changeTime for the
    // fade itself. With 1 and 0.5 the wave is pooled 1.5 after its end.
    thaw_ = engine::Tweens::DelayedCall(
        destructionDelay,
        [this, tint] {
            // An enemy destroyed meanwhile took its renderers with it.
            for (const auto& ref : _affectedEnemies)
                if (Enemy* enemy = ref.get()) tint.Tween(*enemy, 1, 0);
            thaw_ = engine::Tweens::DelayedCall(
                tint.changeTime,
                [this] {
                    // Init resets none of these, so it has to happen before pooling: with
                    // destroying still set, a reused wave would never move.
                    _affectedEnemies.clear();
                    lifetime = 0;
                    destroying = false;
                    if (engine::ParticleSystem* effect = fx.get()) {
                        effect->transform()->SetParent(transform(), false);
                        effect->transform()->SetLocalPosition({0, 0, 0});
                    }
                    Pool::Instance()->Return(this);
                },
                this);
        },
        this);
}

void AbilityFrostWave::Reflect(engine::Fields& f) {
    AbilityStackable::Reflect(f);
    f("PositionCurve", PositionCurve);
    f("maxDistance", maxDistance);
    f("maxLifetime", maxLifetime);
    f("castOnAttack", castOnAttack);
    f("damageMultiplyer", damageMultiplyer);
    f("_wavePrefab", _wavePrefab);
    if (engine::ReadContext* ctx = f.reading())
        ctx->Defer([this, ctx] {
            if (!_wavePrefab) ctx->FailAt("_wavePrefab", "the frost wave needs its wave template");
        });
}

// Null before a hero has been stored and again once that hero is gone, so callers have to check
// it.
engine::Transform* AbilityFrostWave::transform() const {
    Character* hero = character.get();
    return hero ? hero->transform() : nullptr;
}

void AbilityFrostWave::OnAdd(Character& hero, bool playAddFx) {
    AbilityStackable::OnAdd(hero, playAddFx);
    character = &hero;
    if (_wavePrefab) Pool::Instance()->InitPoolItem(_wavePrefab->gameObject(), 2);
}

void AbilityFrostWave::Influnce(Character& hero, Enemy&, float) {
    character = &hero;
    if (hero.CurrentAttackId() != castOnAttack || !_wavePrefab) return;
    // The level value is a percent: 40 on a punch damage of 50 gives 20.
    const float damage = SuperpowerSteps::PunchDamage(hero, damageMultiplyer) * CurrentLevelData() / 100;
    Runtime* runtime = Runtime::Instance();
    engine::GameObject* made =
        Pool::Instance()->Get(_wavePrefab->gameObject(), runtime ? runtime->transform() : nullptr);
    // Only the newest wave is remembered here; earlier ones still under way run on with the values
    // Init gave them.
    wave = made->GetComponent<AbilityFrostWaveWave>();
    if (AbilityFrostWaveWave* w = wave.get())
        w->Init(damage, hero.Direction(), &hero, maxDistance, maxLifetime, PositionCurve);
}

}  // namespace Orvik::RuntimeFlow
