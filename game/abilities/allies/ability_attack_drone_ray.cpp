/*
 * Fires the beam at a fixed ground point and burns the enemies around it until the shot time runs
 * out. Shoot arms a shot and clears what the last one left, Update then works it frame by frame,
 * and StopRay ends it, either from Update or from a caller. They share `attacks`, one entry for
 * each enemy found in the zone, which Update matches to enemy positions before it deals damage.
 * `canAttack` marks a shot in progress, and without it both Update and StopRay return at once.
 */
#include "game/abilities/allies/ability_attack_drone_ray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tweens.h"
#include "game/abilities/allies/ally_clock.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

Character* AbilityAttackDroneRay::HeroOfRay() const {
    if (Character* hero = _character.get()) return hero;
    return CurrentHero();
}

void AbilityAttackDroneRay::Init(float damageValue, float radius, float shot, float attack) {
    damage = damageValue;
    damageRadius = radius;
    shotTime = shot;
    attackTime = attack;
    attacks.clear();
}

void AbilityAttackDroneRay::Shoot(engine::Vector3 target) {
    auto* pool = Orvik::FX::FXPool::Instance();
    // The first shot takes the beam from the pool and later shots replay the one held in rayFx.
    // With neither at hand the shot still runs and does damage, only without a beam.
    if (Orvik::FX::FXItem* beam = rayFx.get())
        beam->Play();
    else if (pool)
        rayFx = pool->Play(Orvik::FX::FXType::OrbitalStrikeRay, engine::Vector3{0, 0, 0},
                           engine::QuaternionIdentity, transform());
    canAttack = true;
    targetPosition = target;
    // A shot stopped early must not shorten the next one.
    passedShotTime = 0;
    attacks.clear();
    // No span under the point: the impact lies on the ground at 0.
    Character* hero = HeroOfRay();
    Location* location = hero ? hero->GetLocation() : nullptr;
    ::World* world = location ? location->World() : nullptr;
    auto domain = world ? world->GetVerticalDomain(target.x) : nullptr;
    rayHeight = domain ? domain->height : 0;
    if (!rayImpactFx && pool)
        rayImpactFx = pool->Play(Orvik::FX::FXType::AttackDroneRayImpact, engine::Vector3{0, 0, 0},
                                 engine::QuaternionIdentity, transform());
    else if (Orvik::FX::FXItem* impact = rayImpactFx.get())
        impact->Play();
    // This sets the target's own y; the next Update replaces it with rayHeight.
    if (Orvik::FX::FXItem* impact = rayImpactFx.get())
        impact->transform()->SetPositionAndRotation(targetPosition, engine::QuaternionIdentity);
}

void AbilityAttackDroneRay::Update() {
    if (!canAttack) return;
    if (Orvik::FX::FXItem* impact = rayImpactFx.get()) {
        engine::Vector3 p = impact->transform()->position();
        p.y = rayHeight;
        impact->transform()->SetPosition(p);
    }
    if (Character* hero = HeroOfRay()) {
        for (const auto& layer : hero->Layers())
            for (const engine::Ref<Enemy>& ref : layer->enemies) {
                Enemy* enemy = ref.get();
                if (!enemy) continue;
                // Only x counts and the edge is inside: with the target at x 4 and a radius of
                // 1.5, an enemy at 5.5 burns and one at 5.6 does not. Leaving erases the entry, so
                // an enemy that comes back is hit at once again.
                const bool inside =
                    !enemy->IsDead() &&
                    std::abs(targetPosition.x - enemy->transform()->position().x) <= damageRadius;
                auto entry = std::find_if(attacks.begin(), attacks.end(),
                                          [enemy](const RayAttack& a) { return a.target.get() == enemy; });
                if (!inside && entry != attacks.end())
                    attacks.erase(entry);
                else if (inside && entry == attacks.end())
                    // Hit in this same frame.
                    attacks.push_back({enemy, attackTime});
            }
    }
    const float dt = AllyDeltaTime();
    // A hit can end the shot's owner; entries are walked by index.
    for (size_t i = 0; i < attacks.size(); ++i) {
        RayAttack& entry = attacks[i];
        // The wait is tested before dt is added, so the hit comes on the frame after the sum gets
        // there. With attackTime 0.5 and dt 0.25, a hit on frame 0 is followed by two frames of
        // adding and the next hit on frame 3.
        if (entry.passedAttackTime >= attackTime) {
            Enemy* enemy = entry.target.get();
            if (!enemy || enemy->IsDead()) continue;
            // Reset before the damage call, because that call may clear `attacks` and leave
            // `entry` dangling; nothing may touch `entry` after it.
            entry.passedAttackTime = 0;
            enemy->AddDamage(damage, this, AttackType::NORMAL, true, true);
        } else {
            entry.passedAttackTime += dt;
        }
    }
    // The damage above may have stopped the shot through StopRay, and then its timer must not run
    // on.
    if (!canAttack) return;
    if (passedShotTime >= shotTime) {
        passedShotTime = 0;
        attacks.clear();
        StopRay();
    } else {
        passedShotTime += dt;
    }
}

void AbilityAttackDroneRay::StopRay() {
    if (!canAttack) return;
    canAttack = false;
    // Emission ends now but Stop waits for waitDelay, which gives the beam time to fade. rayEnd
    // comes last, after both effects have stopped.
    if (Orvik::FX::FXItem* beam = rayFx.get()) beam->EnableEmission(false);
    if (Orvik::FX::FXItem* impact = rayImpactFx.get()) impact->EnableEmission(false);
    // Drops a fade still pending from an earlier stop, so that rayEnd is not raised twice.
    waitTween.Kill();
    waitTween = engine::Tweens::DelayedCall(
        waitDelay,
        [this] {
            if (Orvik::FX::FXItem* beam = rayFx.get()) beam->Stop();
            if (Orvik::FX::FXItem* impact = rayImpactFx.get()) impact->Stop();
            if (rayEnd.Count() > 0) rayEnd.Invoke();
        },
        gameObject());
}

}  // namespace Orvik::RuntimeFlow
