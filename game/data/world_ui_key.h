#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::UI {

// The kinds of world-space bars and counters; each selects its template in the HUD overlay.
enum class WorldUIKey : int {
    None = 0,
    PlayerBar = 1,
    EnemyBar = 2,
    AbsorbingShieldPlayerBar = 3,
    PlayerCounter = 4
};
ENGINE_ENUM_NAMES(WorldUIKey, None, PlayerBar, EnemyBar, AbsorbingShieldPlayerBar, PlayerCounter)

}  // namespace Orvik::UI
