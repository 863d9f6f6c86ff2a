#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/combat/character.h"
#include "game/data/bone_type.h"
#include "game/enemies/enemy.h"

class Ragdoll;

namespace Orvik::RuntimeFlow {

// Steps the strike and wave abilities share.
namespace StrikeSteps {

// Visits every enemy of the hero's side queues whose direction is `side` (of every queue for 0),
// queue by queue, each in its own order. A visit may kill its enemy, which then leaves its queue: the walk
// steps back so that the enemy that took its place is visited too.
template <class Visit>
void WalkSide(Character& hero, int side, Visit&& visit) {
    // A copy of the list: a kill may change the span's layers, not the queues held here.
    const std::vector<std::shared_ptr<Character::Layer>> layers = hero.Layers();
    for (const auto& layer : layers) {
        if (!layer || (side != 0 && layer->direction != side)) continue;
        auto& enemies = layer->enemies;
        for (long i = 0; i < static_cast<long>(enemies.size()); ++i) {
            Enemy* enemy = enemies[i].get();
            if (!enemy) continue;
            visit(*enemy);
            // Still there: go on; gone (it left its queue): the next one now sits at i.
            if (i < static_cast<long>(enemies.size()) && enemies[i].get() == enemy) continue;
            --i;
        }
    }
}

inline bool Contains(const std::vector<engine::Ref<Enemy>>& list, const Enemy& enemy) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Ref<Enemy>& e) { return e.get() == &enemy; });
}

// Whether a wave at x running along `dir` has got to the near side of the enemy's body; a wave
// that stands still reaches nobody.
inline bool Reaches(int dir, float x, const Enemy& enemy, float hitOffset) {
    if (dir > 0) return x > enemy.RightBorder() - hitOffset;
    if (dir < 0) return x < enemy.LeftBorder() + hitOffset;
    return false;
}

// One pass of a wave at x: every enemy of the side queues of `side` not struck yet that the wave
// reaches joins `struck` and takes `damage` from the wave; `after` runs on it next.
template <class After>
void StrikeReached(Character& hero, int side, int dir, float x, float hitOffset, float damage,
                   IAttacker* wave, std::vector<engine::Ref<Enemy>>& struck, After&& after) {
    WalkSide(hero, side, [&](Enemy& enemy) {
        if (Contains(struck, enemy) || !Reaches(dir, x, enemy, hitOffset)) return;
        struck.emplace_back(&enemy);
        enemy.AddDamage(damage, wave, AttackType::NORMAL, true, true);
        after(enemy);
    });
}

// The game's frame time: the run's when a run exists, else the engine's.
float DeltaTime();

// That bone of the body, or `fallback` for a body without it (or no body).
engine::Transform* BoneOr(::Ragdoll* body, BoneType bone, engine::Transform* fallback);

}  // namespace StrikeSteps

}  // namespace Orvik::RuntimeFlow
