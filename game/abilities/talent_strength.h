#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// More health: `modifier` is added to the hero's maximum and current health for the level.
class TalentStrength : public Talent {
public:
    TalentStrength() { talentId = Orvik::Data::TalentData::ItemID::HEALTH; }

    void Setup() override;
    // In place of the base step: no add effects, no superpower rule.
    void OnAdd(Character& character, bool playAddFx) override;
};

}  // namespace Orvik::RuntimeFlow
