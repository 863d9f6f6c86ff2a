#pragma once

#include "engine/core/enum_names.h"

// How a modifier's value acts: added, or a percentage of the value after every additive modifier.
// Other numbers take part in no calculation.
enum class ModifierType : int { ADDITIVE = 0, MULTIPLICATIVE = 1 };
ENGINE_ENUM_NAMES(ModifierType, ADDITIVE, MULTIPLICATIVE)

// Where a modifier comes from. BASE, EQUIPMENT and TALENT count towards a stat's base value.
enum class ModifierSource : int { UNKNOWN = 0, BASE = 1, EQUIPMENT = 2, TALENT = 3, ABILITY = 4, UNIQUE = 5 };
ENGINE_ENUM_NAMES(ModifierSource, UNKNOWN, BASE, EQUIPMENT, TALENT, ABILITY, UNIQUE)

// One modifier of a stat. Stats hold them by identity: two modifiers with equal fields are still
// two modifiers, and only the one a stat handed out removes it.
class Modifier {
public:
    float value = 0;  // for MULTIPLICATIVE, percent points: 50 is +50 %
    ModifierType type = ModifierType::ADDITIVE;
    ModifierSource source = ModifierSource::UNKNOWN;
    int key = 0;  // the identity of a unique modifier; -1 for ordinary ones
};
