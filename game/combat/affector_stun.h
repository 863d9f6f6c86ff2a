#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/combat/affector.h"
#include "game/combat/i_attacker.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Enemy;

// A stun, on an enemy: its time factor eases to 0 and it neither moves nor attacks for
// `_duration` seconds. A second stun changes nothing.
class AffectorStun : public Affector, public IAttacker {
public:
    void Reflect(engine::Fields& f) {
        Affector::Reflect(f);
        f("_duration", _duration);
        f("fxes", fxes);
        f("_transitionDuration", _transitionDuration);
    }

    void Affect(IDamageable* damageable) override;
    // Its effects back to the pool, each once. A stun its bearer removes before its end leaves the
    // enemy frozen.
    void OnRemove(IDamageable* enemy) override;
    engine::Transform* transform() const override { return Affector::transform(); }

    void Update() override;

    float _duration = 5;  // seconds left
    std::vector<FXSpawnInfo> fxes;
    float _transitionDuration = 0.4f;  // seconds

    engine::Ref<Enemy> _target;
    std::vector<engine::Ref<Orvik::FX::FXItem>> _fxItems;
};

}  // namespace Orvik::RuntimeFlow
