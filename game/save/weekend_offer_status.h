#pragma once

#include "engine/assets/fields.h"

namespace inventory_records {

// When the weekend offer may show and whether its free gift was taken this week.
struct WeekendOfferStatus {
    // Week of the year in which the free gift was last taken; -1 when never.
    int weekNumberFreeRewardTaken = -1;
    // The weekend-offer screen has been shown.
    bool seenAtLeastOnce = false;

    void Reflect(engine::Fields& f) {
        f("weekNumberFreeRewardTaken", weekNumberFreeRewardTaken);
        f("seenAtLeastOnce", seenAtLeastOnce);
    }
};

}  // namespace inventory_records
