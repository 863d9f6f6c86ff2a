#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// A heal after each wave of `modifier` percent of the hero's maximum health, for the level
// graph's older wave-end node (the wave commands do not call it).
class TalentInspiration : public Talent {
public:
    void OnAdd(Character&, bool) override {}
    void Heal(Character& character);
};

}  // namespace Orvik::RuntimeFlow
