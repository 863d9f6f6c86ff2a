#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::UI {

// The look of a hero-base build or upgrade button: Locked while the token balance is 0.
enum class LaboratoryItemState : int { Locked = 10, Unlocked = 20, None = 1000 };
ENGINE_ENUM_NAMES(LaboratoryItemState, Locked, Unlocked, None)

}  // namespace Orvik::UI
