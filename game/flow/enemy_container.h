#pragma once

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/enemies_data.h"

namespace Orvik::RuntimeFlow {

// One enemy kind of the level: its object template and the side-queue layer its enemies take
// unless a spawn overrides it.
struct EnemyContainer {
    Orvik::Data::EnemiesData::ItemID key = Orvik::Data::EnemiesData::ItemID::Fighter;
    engine::Ref<engine::GameObject> Template;
    int layer = 0;

    void Reflect(engine::Fields& f) {
        f("key", key);
        f("template", Template);
        f("layer", layer);
    }
};

}  // namespace Orvik::RuntimeFlow
