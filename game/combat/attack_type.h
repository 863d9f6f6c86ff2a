#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::RuntimeFlow {

// The kind of a hit, passed with its damage: CRITICAL for a critical roll of the damage table.
enum class AttackType : int { NORMAL = 0, CRITICAL = 1 };
ENGINE_ENUM_NAMES(AttackType, NORMAL, CRITICAL)

}  // namespace Orvik::RuntimeFlow
