#pragma once

#include "engine/assets/fields.h"
#include "game/abilities/ability_stackable.h"

namespace Orvik::RuntimeFlow {

// The absorbing shield: a pool worth a percentage of the hero's maximum health that hits drain
// before health. The shield booster hands its value over in `absorbValue`; the pool, its bar and
// its defence join with the ability's own work.
class AbilityShieldAbsorbing : public AbilityStackable<float> {
public:
    void Reflect(engine::Fields& f) {
        AbilityStackable<float>::Reflect(f);
        f("absorbValue", absorbValue);
    }

    float absorbValue = 0;  // percent of the hero's maximum health
};

}  // namespace Orvik::RuntimeFlow
