#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Data {

// Store products; stored as numbers in the save.
enum class PurchaseKey : int {
    NO_ADS = 0,
    STARTER_PACK = 1,
    HERO1_BUNDLE = 2,
    HERO2_BUNDLE = 3,
    HERO3_BUNDLE = 4,
    HERO4_BUNDLE = 5,
    HERO5_BUNDLE = 6,
    HERO6_BUNDLE = 7,
    WEEKEND_OFFER_BUNDLE1 = 8,
    WEEKEND_OFFER_BUNDLE2 = 9,
};
ENGINE_ENUM_NAMES(PurchaseKey, NO_ADS, STARTER_PACK, HERO1_BUNDLE, HERO2_BUNDLE, HERO3_BUNDLE, HERO4_BUNDLE,
                  HERO5_BUNDLE, HERO6_BUNDLE, WEEKEND_OFFER_BUNDLE1, WEEKEND_OFFER_BUNDLE2)

}  // namespace Orvik::Data
