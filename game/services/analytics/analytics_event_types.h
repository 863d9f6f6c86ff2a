#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Analytics {

// The tutorial steps the "Ftue_start" and "Ftue_finish" events name; not the tutorial nodes' kinds.
enum class FTUEType : int {
    control = 0,
    talant = 1,
    dash = 2,
    super_power = 3,
    ability = 4,
    lab = 20,
    none = 1000
};
ENGINE_ENUM_NAMES(FTUEType, control, talant, dash, super_power, ability, lab, none)

// How a reward or an ability was taken.
enum class UnlockType : int { free = 0, coins = 10, ad = 20, ignored = 30, none = 1000 };
ENGINE_ENUM_NAMES(UnlockType, free, coins, ad, ignored, none)

// The rooms of the hero base.
enum class RoomType : int { lab = 0, none = 1000 };
ENGINE_ENUM_NAMES(RoomType, lab, none)

}  // namespace Orvik::Analytics
