#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// Stronger heart pickups: `modifier` more health per heart.
class TalentRecovery : public Talent {
public:
    void OnAdd(Character&, bool) override {}
    float ModifyHealAmount(float amount) const { return amount + modifier; }
};

}  // namespace Orvik::RuntimeFlow
