#pragma once

#include <cmath>

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// More wave gold: `modifier` percent more.
class TalentIncome : public Talent {
public:
    // Percent.
    float IncomeBoost() const { return modifier; }
    // A wave's gold with the boost, rounded down: 100 at 15 % gives 115, 7 gives 8.
    int BoostIncome(int gold) const {
        // In double: 15 % of 100 must come to 115, not to 114.99999.
        const double boost = IncomeBoost();
        return static_cast<int>(std::floor(boost * gold / 100 + gold));
    }
};

}  // namespace Orvik::RuntimeFlow
