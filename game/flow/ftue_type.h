#pragma once

#include "engine/core/enum_names.h"

// The kinds of tutorial prompt; each may give the overlay's blackout its own colour.
enum class FTUEType : int { Default = 0, Attack = 1, Backdash = 2, LabUnlock = 3 };
ENGINE_ENUM_NAMES(FTUEType, Default, Attack, Backdash, LabUnlock)
