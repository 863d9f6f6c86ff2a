/*
 * Picks the coins for a defeat; the scan runs through the whole list, so a later matching entry
 * replaces an earlier one and entries belong in ascending fromLevel order.
 */
#include "game/data/table_locations.h"

namespace Orvik::Data {

int TableLocations::GetDefeatReward(int completionLevel) const {
    int reward = 0;
    for (const DefeatBonus& bonus : defeatRewards)
        if (bonus.fromLevel <= completionLevel) reward = bonus.reward;
    return reward;
}

}  // namespace Orvik::Data
