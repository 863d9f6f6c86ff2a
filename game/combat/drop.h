#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/core/resources_singleton.h"

// The level's drop service: what a killed enemy leaves in the street. So far the switches that
// make every killed enemy drop a pickup, and the drop calls, which launch nothing yet: the coins,
// keys, tokens and pickups join with the drops themselves.
class Drop : public Orvik::ResourcesSingleton<Drop> {
public:
    void Reflect(engine::Fields& f) {
        f("droppingHearts", droppingHearts);
        f("droppingBerserk", droppingBerserk);
        f("droppingWeapon", droppingWeapon);
    }

    void Setup() override {}

    // `dropObjectCount` -1: a count drawn from the location's range.
    void DropMoney(engine::Vector3 /*from*/, bool /*golden*/, int /*dropObjectCount*/) {}
    void DropBossMoney(engine::Vector3 /*from*/) {}
    void DropTokens(engine::Vector3 /*from*/, int /*dropObjectCount*/) {}
    void DropKeys(engine::Vector3 /*from*/, int /*dropObjectCount*/) {}
    void DropHeart(engine::Vector3 /*dropPos*/) {}
    void DropBerserk(engine::Vector3 /*dropPos*/) {}
    void DropWeapon(engine::Vector3 /*dropPos*/) {}

    bool droppingHearts = false;
    bool droppingBerserk = false;
    bool droppingWeapon = false;
};
