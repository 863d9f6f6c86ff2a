#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/data/enemies_data.h"

namespace Orvik::Data {

// The skins of one enemy kind, by health band in band order.
class EnemySkinData {
public:
    void Reflect(engine::Fields& f) {
        f("itemID", itemID);
        f("Settings", Settings);
    }
    EnemiesData::ItemID Key() const { return itemID; }

    EnemiesData::ItemID itemID = EnemiesData::ItemID::Fighter;
    std::vector<EnemiesData::HPRangeSetting> Settings;
};

}  // namespace Orvik::Data
