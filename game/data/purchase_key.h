#pragma once

#include <string>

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

// The fixed texts of a key: the store events' "inApp_type" and the attribution events sent when its
// buy button is tapped and when it is bought. A number that names no key gives "unknown" (a save
// or a table may hold one written by another version).
std::string GetAnalyticsInAppType(PurchaseKey key);
std::string GetAFAnalyticsClickedEventName(PurchaseKey key);
std::string GetAFAnalyticsBoughtEventName(PurchaseKey key);

}  // namespace Orvik::Data
