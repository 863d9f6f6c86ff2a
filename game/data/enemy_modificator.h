#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/data/enemies_data.h"
#include "game/data/parametr.h"

namespace Orvik::Data {

// One enemy stat: in the game-plus table its factor on cycle 1 (`value`) and growth per further
// cycle (`step`); in a wave's overrides a replacement value, with `step` 0.
struct ParametrModificator {
    ParametrType parametr = ParametrType::Health;
    float value = 0;
    float step = 0;
    void Reflect(engine::Fields& f) {
        f("parametr", parametr);
        f("value", value);
        f("step", step);
    }
};

// The stat entries of one enemy kind.
struct EnemyModificator {
    EnemiesData::ItemID enemy = EnemiesData::ItemID::Fighter;
    std::vector<ParametrModificator> parametrModificators;
    void Reflect(engine::Fields& f) {
        f("enemy", enemy);
        f("parametrModificators", parametrModificators);
    }
};

}  // namespace Orvik::Data
