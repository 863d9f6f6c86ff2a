#pragma once

#include "engine/assets/fields.h"
#include "game/data/enemies_data.h"

namespace Orvik::RuntimeFlow {

// A level of the deadly strike: a percent chance (0 to 100) per kind of enemy.
struct ChancePerEnemyType {
    float regular = 0;
    float armored = 0;
    float boss = 0;

    void Reflect(engine::Fields& f) {
        f("regular", regular);
        f("armored", armored);
        f("boss", boss);
    }

    // `armored` for the heavy kinds, `boss` for the two bosses, `regular` for every other kind.
    float ChanceForEnemy(Orvik::Data::EnemiesData::ItemID enemyKey) const;
};

}  // namespace Orvik::RuntimeFlow
