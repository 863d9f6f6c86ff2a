#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/combat/i_attacker.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// A shock wave of the shield's burst: it runs along the street from the hero, hits each enemy of
// the hero's side queues facing its way once as it passes them (damage and a push), and goes
// back to the pool once it has run its distance.
class AbilityShieldWave : public engine::Behaviour, public IAttacker, public IPoolObject {
public:
    void Reflect(engine::Fields& f) {
        f("_moveSpeed", _moveSpeed);
        f("_distance", _distance);
        f("_pushForce", _pushForce);
        f("hitOffset", hitOffset);
    }

    // `direction` (1, 0) runs right, (-1, 0) left; the wave turns to face it.
    void Init(float damage, engine::Vector2Int direction);

    void Update() override;

    engine::Transform* transform() const override { return Behaviour::transform(); }
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    void ReturnToPool() override;

    float _moveSpeed = 1;  // units per second of game time
    float _distance = 10;
    float _pushForce = 1;
    float hitOffset = 0.1f;  // reach beyond an enemy's edge
    float _damage = 0;
    engine::Vector2Int _direction{0, 0};
    float _passedDistance = 0;
    std::vector<engine::Ref<Enemy>> _affectedEnemies;
    // The hero whose side queues the wave walks; set by the shield that fires it.
    engine::Ref<Character> character;

private:
    bool Affected(const Enemy* enemy) const;

    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::RuntimeFlow
