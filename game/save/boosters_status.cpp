/*
 * Builds the default booster list from the boosters table and turns a booster's level, given or
 * saved, into its value from that table's progression.
 */
#include "game/save/boosters_status.h"

#include <algorithm>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/db.h"

namespace inventory_records {

BoostersStatus BoostersStatus::CreateDefault() {
    BoostersStatus status;
    for (const auto& record : Orvik::Data::DB::Instance()->boosters()->Items())
        if (record.itemId != Orvik::Data::BoosterData::ItemID::NONE)
            status.boosters.emplace_back(0, record.itemId);
    std::stable_sort(status.boosters.begin(), status.boosters.end(),
                     [](const Booster& a, const Booster& b) { return a.boosterId < b.boosterId; });
    return status;
}

// The pointer leads into the boosters vector, so it must not be kept across anything that adds,
// removes or sorts entries.
Booster* BoostersStatus::GetItem(Orvik::Data::BoosterData::ItemID id) {
    for (Booster& booster : boosters)
        if (booster.boosterId == id) return &booster;
    return nullptr;
}

float BoostersStatus::GetValue(Orvik::Data::BoosterData::ItemID id, int level) {
    const Orvik::Data::BoosterData& record = Orvik::Data::DB::Instance()->boosters()->GetItem(id);
    // Only -1 stands for the saved level; other negatives fail the range check below.
    if (level == -1) {
        const Booster* saved = GetItem(id);
        if (!saved)
            throw engine::Exception(engine::Format("Inventory.BoostersStatus: no saved booster {0}", id));
        level = saved->level;
    }
    // A saved level is checked as well. Four progression entries allow levels 0 to 3; the sign is
    // tested first because the cast would turn a negative into a huge index.
    if (level < 0 || static_cast<size_t>(level) >= record.progression.size())
        throw engine::Exception(
            engine::Format("Inventory.BoostersStatus: booster {0} has no level {1} (it has {2})", id, level,
                           record.progression.size()));
    return record.progression[static_cast<size_t>(level)];
}

}  // namespace inventory_records
