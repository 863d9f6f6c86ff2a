#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// Weaker enemy armour: a punch counts armour x (100 - Penetration) / 100.
class TalentArmorPenetration : public Talent {
public:
    // Percent.
    float Penetration() const { return modifier; }
};

}  // namespace Orvik::RuntimeFlow
