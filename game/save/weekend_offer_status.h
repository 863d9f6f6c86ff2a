#pragma once

#include <cstdint>

#include "engine/assets/fields.h"

namespace inventory_records {

// When the weekend offer may show and whether its free gift was taken this week.
struct WeekendOfferStatus {
    // The ISO week in which the free gift was last taken, as its year * 100 + week (202653); -1
    // when never. A week number alone (at most 53, from older saves) matches no week: that gift
    // may be taken again once.
    int weekNumberFreeRewardTaken = -1;
    // The weekend-offer screen has been shown.
    bool seenAtLeastOnce = false;

    // The offer may show now: the hero base is open and this week's offer period has begun (the
    // purchase table's start day and time, local), and unless both weekend bundles are bought
    // (then only while the free gift is still there).
    bool Available() const;
    // Both weekend bundles are among the purchases; AnyIAPTaken: either of them.
    bool AllIAPsTaken() const;
    bool AnyIAPTaken() const;
    // The local date's ISO week as it is stored.
    static int CurrentWeek();
    // This week's free gift is still there: the current week is not the one stored.
    bool FreeOfferAvailable() const;
    // false stores the current week; true does nothing. The caller saves.
    void SetFreeOfferAvailable(bool available);
    bool AnyOfferTaken() const { return AnyIAPTaken() || !FreeOfferAvailable(); }
    // On a Friday, Saturday or Sunday the whole seconds to the coming Monday 00:00, local; else 0.
    int64_t GetRemainingTime() const;

    void Reflect(engine::Fields& f) {
        f("weekNumberFreeRewardTaken", weekNumberFreeRewardTaken);
        f("seenAtLeastOnce", seenAtLeastOnce);
    }
};

}  // namespace inventory_records
