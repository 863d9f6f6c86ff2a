#pragma once

#include "engine/assets/asset_ref.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "game/data/enemies_data.h"

namespace Orvik::RuntimeFlow {

// One enemy kind of the level: its object template and the side-queue layer its enemies take
// unless a spawn overrides it. The template loads at its first use unless the launch loaded it.
struct EnemyContainer {
    Orvik::Data::EnemiesData::ItemID key = Orvik::Data::EnemiesData::ItemID::Fighter;
    engine::AssetRef<engine::GameObject> Template;
    int layer = 0;

    void Reflect(engine::Fields& f) {
        f("key", key);
        f("template", Template);
        f("layer", layer);
    }
};

}  // namespace Orvik::RuntimeFlow
