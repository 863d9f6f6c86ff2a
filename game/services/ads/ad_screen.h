#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Ads {

// The placement of a rewarded video. Each has an analytics screen name and an SDK placement
// (AdsManager's tables); the numbers 16 to 19 and 21 to 29 name none.
enum class AdScreen : int {
    DEFAULT = 0,
    SKIN_RESULT = 1,
    REVIVE = 2,
    GETX2_WIN = 3,
    SUPERPOWER = 4,
    SKIN_MENU = 5,
    ABILITY_SLOT_1 = 6,
    ABILITY_SLOT_2 = 7,
    POWER_UPGRADE = 8,
    HEALTH_UPGRADE = 9,
    ATTACK_SPEED_UPGRADE = 10,
    ACCELERATION = 11,
    LOSE_3X = 12,
    BOOSTER = 13,
    ACCELERATION_100 = 14,
    LAB_GEM = 15,
    ABILITY_MENU = 20,
    WEEKEND_OFFER = 30,
};
ENGINE_ENUM_NAMES(AdScreen, DEFAULT, SKIN_RESULT, REVIVE, GETX2_WIN, SUPERPOWER, SKIN_MENU, ABILITY_SLOT_1,
                  ABILITY_SLOT_2, POWER_UPGRADE, HEALTH_UPGRADE, ATTACK_SPEED_UPGRADE, ACCELERATION, LOSE_3X,
                  BOOSTER, ACCELERATION_100, LAB_GEM, ABILITY_MENU, WEEKEND_OFFER)

}  // namespace Orvik::Ads
