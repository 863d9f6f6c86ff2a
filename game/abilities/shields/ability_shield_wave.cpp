/*
 * Moves a pooled shock wave along x and strikes the hero's queued enemies as it overtakes them.
 * Init sets damage and heading; each Update advances the wave, then tests the queues on its side
 * against the new position. The hit list and the distance run belong to one flight and are cleared
 * when the wave goes back to the pool.
 */
#include "game/abilities/shields/ability_shield_wave.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "game/abilities/superpowers/superpower_steps.h"
#include "game/combat/character.h"
#include "game/core/utility/pool.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

void AbilityShieldWave::Init(float damage, engine::Vector2Int direction) {
    _damage = damage;
    _direction = direction;
    transform()->SetRotation(engine::Euler(0, direction.x > 0 ? 0.0f : 180.0f, 0));
}

bool AbilityShieldWave::Affected(const Enemy* enemy) const {
    return std::any_of(_affectedEnemies.begin(), _affectedEnemies.end(),
                       [enemy](const engine::Ref<Enemy>& hit) { return hit.get() == enemy; });
}

void AbilityShieldWave::Update() {
    const float step = SuperpowerSteps::FrontStep(_moveSpeed);
    _passedDistance += step;
    transform()->SetPosition(transform()->position() + engine::Vector3Right * (step * _direction.x));

    if (Character* hero = character.get()) {
        const float x = transform()->position().x;
        for (const auto& layer : hero->Layers()) {
            if (!layer || layer->direction != _direction.x) continue;
            auto& enemies = layer->enemies;
            // AddDamage can take the enemy out of this very queue, so the size is read anew each
            // pass and the index steps back after a removal; otherwise the next enemy would be
            // skipped. The index is signed because it drops to -1 when the first one goes.
            for (long i = 0; i < static_cast<long>(enemies.size()); ++i) {
                Enemy* enemy = enemies[i].get();
                if (!enemy || Affected(enemy)) continue;
                // With hitOffset 0.1, a wave running right hits an enemy whose right border is at
                // 5 once its x is over 4.9; running left, a left border at 5 is hit below 5.1.
                const bool passed = (_direction.x > 0 && x > enemy->RightBorder() - hitOffset) ||
                                    (_direction.x < 0 && x < enemy->LeftBorder() + hitOffset);
                if (!passed) continue;
                _affectedEnemies.emplace_back(enemy);
                const size_t before = enemies.size();
                enemy->AddDamage(_damage, this, AttackType::NORMAL, true, true);
                enemy->AddPushTween(_direction, _pushForce, this, 0.2f, 0);
                // A killed enemy has left the queue.
                if (enemy->IsDead() && enemies.size() < before) --i;
            }
        }
    }

    if (_passedDistance >= _distance) ReturnToPool();
}

// Init leaves the distance and the hit list alone, so they are reset here; a leftover distance
// would cut the next flight short.
void AbilityShieldWave::ReturnToPool() {
    _passedDistance = 0;
    _affectedEnemies.clear();
    Pool::Instance()->Return(this);
}

}  // namespace Orvik::RuntimeFlow
