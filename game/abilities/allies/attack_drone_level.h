#pragma once

#include "engine/assets/fields.h"

namespace Orvik::RuntimeFlow {

// One level of the attack drone.
struct AttackDroneLevel {
    float _reloadTime = 0;                 // seconds, once the drone is back in formation
    float _rayDuration = 0;                // seconds
    float _damageMultiplierPerPeriod = 0;  // of the hero's special damage of PUNCH_0, per tick
    float _damagePeriod = 0;               // seconds between two ticks on one enemy
    float _damageRadius = 0;               // half-width along x of the burnt zone

    void Reflect(engine::Fields& f) {
        f("_reloadTime", _reloadTime);
        f("_rayDuration", _rayDuration);
        f("_damageMultiplierPerPeriod", _damageMultiplierPerPeriod);
        f("_damagePeriod", _damagePeriod);
        f("_damageRadius", _damageRadius);
    }
};

}  // namespace Orvik::RuntimeFlow
