#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/combat/affector.h"
#include "game/data/modifier.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Enemy;

// A slow, on an enemy: its time factor eases to `overallSpeed` and its attack speed is corrected
// so that attacks come at `attackSpeed` of their pace, for `duration` seconds.
class AffectorSpeed : public Affector {
public:
    void Reflect(engine::Fields& f) {
        Affector::Reflect(f);
        f("duration", duration);
        f("fxes", fxes);
        f("transitionDuration", transitionDuration);
        f("overallSpeed", overallSpeed);
        f("attackSpeed", attackSpeed);
    }

    void Affect(IDamageable* damageable) override;
    // Starts its own duration again; nothing else changes.
    bool Stack(Affector* affector) override;
    // Its effects back to the pool and the time factor back to 1. The attack-speed modifier goes
    // only at the slow's own end.
    void OnRemove(IDamageable* enemy) override;

    void Update() override;

    float duration = 5;  // seconds
    std::vector<FXSpawnInfo> fxes;
    float transitionDuration = 0.4f;  // seconds; also the fade time of its effects
    float overallSpeed = 0.5f;        // 0..1
    float attackSpeed = 0.5f;         // 0..1

    engine::Ref<Enemy> target;
    std::shared_ptr<Modifier> attackSpeedModifier;
    std::vector<engine::Ref<Orvik::FX::FXItem>> fxItems;
    float time = 0;  // seconds left
};

}  // namespace Orvik::RuntimeFlow
