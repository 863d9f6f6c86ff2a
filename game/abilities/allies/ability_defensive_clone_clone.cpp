/*
 * Waits in place for the nearest enemy to come within reach, slows and hits it, then goes back to
 * the pool. Show must run each time the clone is taken out, since it picks the hero whose enemies
 * are watched and clears `inPool`, which otherwise keeps Update idle. Both a hit and the end of
 * the lifetime leave through ReturnToPool.
 */
#include "game/abilities/allies/ability_defensive_clone_clone.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/abilities/allies/ally_clock.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

void AbilityDefensiveCloneClone::Reflect(engine::Fields& f) {
    f("affector", affector);
    f("affectDistance", affectDistance);
    f("lifetime", lifetime);
}

void AbilityDefensiveCloneClone::Show(Character* hero) {
    character = hero ? hero : CurrentHero();
    inPool = false;
}

void AbilityDefensiveCloneClone::ReturnToPool() {
    // The state of this use is wiped before the handover, so the next one starts with a full
    // lifetime. `damage` and `character` are left as they are: the spawning ability sets the first
    // and Show the second.
    hit = false;
    passedLifetime = 0;
    distance = 0;
    inPool = true;
    Pool::Instance()->Return(this);
}

void AbilityDefensiveCloneClone::Update() {
    if (hit || inPool) return;
    if (passedLifetime <= lifetime) {
        Enemy* nearest = nullptr;
        if (Character* hero = character.get()) {
            const float x = transform()->position().x;
            for (const auto& layer : hero->Layers())
                for (const engine::Ref<Enemy>& ref : layer->enemies) {
                    Enemy* enemy = ref.get();
                    if (!enemy) continue;
                    const float gap = std::abs(x - enemy->transform()->position().x);
                    // `distance` still holds the last frame's value here, so the first enemy found
                    // overwrites it without a comparison.
                    if (!nearest || gap < distance) {
                        nearest = enemy;
                        distance = gap;
                    }
                }
        }
        if (nearest && distance <= affectDistance) {
            if (nearest->IsDead()) return;
            // Slowed first, so that a hit that kills still leaves it slowed.
            if (Affector* slow = affector.get()) nearest->AddAffectorFrom(slow);
            nearest->AddDamage(damage, this, AttackType::NORMAL, true, true);
            hit = true;
            ReturnToPool();
            return;
        }
    }
    // At exactly `lifetime` both tests hold, so the clone gets one last search before it leaves.
    if (passedLifetime >= lifetime) {
        ReturnToPool();
        return;
    }
    passedLifetime += AllyDeltaTime();
}

}  // namespace Orvik::RuntimeFlow
