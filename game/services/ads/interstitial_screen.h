#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Ads {

// Where an interstitial is shown, for analytics; every interstitial uses one SDK placement.
enum class InterstitialScreen : int {
    DEFAULT = 0,
    MAIN_MENU = 1,
    SKIN_MENU = 2,
    ABILITY_MENU = 3,
    SUPER_POWER_MENU = 4,
    IN_GAME = 5,
    RESULT_WIN = 6,
    RESULT_LOSE = 7,
    ABILITY_MACHINE = 8,
};
ENGINE_ENUM_NAMES(InterstitialScreen, DEFAULT, MAIN_MENU, SKIN_MENU, ABILITY_MENU, SUPER_POWER_MENU, IN_GAME,
                  RESULT_WIN, RESULT_LOSE, ABILITY_MACHINE)

}  // namespace Orvik::Ads
