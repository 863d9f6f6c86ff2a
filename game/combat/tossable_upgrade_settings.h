#pragma once

#include "engine/assets/fields.h"

namespace Orvik::RuntimeFlow {

// The tuning of the explosive and big props, held by the hero's throw.
struct TossableUpgradeSettings {
    void Reflect(engine::Fields& f) {
        f("_explosiveEffectDistance", _explosiveEffectDistance);
        f("_bigPhysicForce", _bigPhysicForce);
        f("_bigTimeWait", _bigTimeWait);
    }

    float _explosiveEffectDistance = 3;  // half width along x of the blast
    float _bigPhysicForce = 3;           // impulse on an enemy a big prop knocks down
    float _bigTimeWait = 30;             // seconds that enemy lies before it gets up
};

}  // namespace Orvik::RuntimeFlow
