#include "game/save/boosters_status.h"

#include <algorithm>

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

}  // namespace inventory_records
