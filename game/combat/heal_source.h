#pragma once

#include "engine/core/enum_names.h"

// What a heal of the hero comes from. Stored as numbers.
enum class HealSource : int { VAMPIRISM = 0, HEART = 1, OTHER = 2 };
ENGINE_ENUM_NAMES(HealSource, VAMPIRISM, HEART, OTHER)
