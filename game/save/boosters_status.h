#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/data/ability_data.h"
#include "game/data/booster_data.h"
#include "game/save/inventory_records.h"

namespace inventory_records {

// The bought levels of the pre-level boosters. Its operations change memory only: callers save.
struct BoostersStatus {
    // One per booster but NONE, in ascending id order.
    std::vector<Booster> boosters;
    // The ability the ability booster last gave.
    Orvik::Data::AbilityData::ItemID lastBoosterAbility = Orvik::Data::AbilityData::ItemID::NONE;
    // Completed-level numbers whose booster-screen coin reward has been taken.
    std::vector<int> receivedCoinsOnLvls;

    // Level 0 for every record of the boosters table but NONE, by ascending id (equal ids keep
    // table order).
    static BoostersStatus CreateDefault();

    // The first saved booster with that id, or null.
    Booster* GetItem(Orvik::Data::BoosterData::ItemID id);
    // The booster's value at a level of its progression; -1 means its saved level. Throws for a
    // booster without a record, a saved level asked of a booster the save lacks, or a level
    // outside the progression.
    float GetValue(Orvik::Data::BoosterData::ItemID id, int level = -1);

    void Reflect(engine::Fields& f) {
        f("boosters", boosters);
        f("lastBoosterAbility", lastBoosterAbility);
        f("receivedCoinsOnLvls", receivedCoinsOnLvls);
    }
};

}  // namespace inventory_records
