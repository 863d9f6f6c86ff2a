#pragma once

#include "game/abilities/ability.h"

namespace Orvik::RuntimeFlow {

// The acid ability. So far only what the acid it applies reads; its hit hook and levels join with
// the abilities themselves.
class AbilityDotAcid : public Ability {
public:
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("delay", delay);
        f("duration", duration);
    }

    float delay = 0.3f;  // seconds between acid ticks, read on every step
    float duration = 3;  // seconds an acid lasts
};

}  // namespace Orvik::RuntimeFlow
