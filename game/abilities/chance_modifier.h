#pragma once

#include "engine/assets/fields.h"

namespace Orvik::RuntimeFlow {

// The level record of the abilities that act by chance: both values are percents.
struct ChanceModifier {
    float chance = 0;  // 0 to 100
    float multiplier = 0;

    void Reflect(engine::Fields& f) {
        f("chance", chance);
        f("multiplier", multiplier);
    }
};

}  // namespace Orvik::RuntimeFlow
