#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// Stronger superpowers: superpower and special damage times (1 + DamageMult / 100). A plain
// value, not the damage hook: ordinary punches do not get it.
class TalentSuperPowers : public Talent {
public:
    float DamageMult() const { return modifier; }
};

}  // namespace Orvik::RuntimeFlow
