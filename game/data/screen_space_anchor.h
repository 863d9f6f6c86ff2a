#pragma once

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"

namespace Orvik::RuntimeFlow {

// The screen edge a spawn offset is measured from.
enum class ScreenSpaceAnchor : int { Left = 0, Right = 1, Top = 2 };
ENGINE_ENUM_NAMES(ScreenSpaceAnchor, Left, Right, Top)

}  // namespace Orvik::RuntimeFlow
