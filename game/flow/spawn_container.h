#pragma once

#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/data/enemies_data.h"
#include "game/data/screen_space_anchor.h"

namespace Orvik::RuntimeFlow {

// Where a cut-scene places one of its enemies: the kind, the screen edge and the offset from it.
struct SpawnContainer {
    ScreenSpaceAnchor anchor = ScreenSpaceAnchor::Left;
    engine::Vector2 point{0, 0};
    Orvik::Data::EnemiesData::ItemID key = Orvik::Data::EnemiesData::ItemID::Fighter;

    void Reflect(engine::Fields& f) {
        f("anchor", anchor);
        f("point", point);
        f("key", key);
    }
};

}  // namespace Orvik::RuntimeFlow
