#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/combat/i_attacker.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;

// The wave a finisher sends along the street: straight ahead at a constant speed over a fixed
// distance, striking and pushing each enemy of its side once, then gone. Enemies may name it in
// their immunities.
class AbilityFinisherWaveWave : public engine::Behaviour, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        f("_moveSpeed", _moveSpeed);
        f("_distance", _distance);
        f("_pushForce", _pushForce);
        f("hitOffset", hitOffset);
    }

    // `hero`: whose side queues it strikes.
    void Init(float damage, engine::Vector2Int direction, Character* hero);
    void Update() override;
    engine::Transform* transform() const override { return Behaviour::transform(); }

    float _moveSpeed = 1;  // units per second of game time
    float _distance = 10;  // travel length
    float _pushForce = 1;
    float hitOffset = 0.1f;
    float _damage = 0;
    engine::Vector2Int _direction{0, 0};
    float _passedDistance = 0;
    std::vector<engine::Ref<Enemy>> _affectedEnemies;
    engine::Ref<Character> _hero;
};

}  // namespace Orvik::RuntimeFlow
