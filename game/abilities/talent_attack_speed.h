#pragma once

#include "game/abilities/talent.h"

namespace Orvik::RuntimeFlow {

// A faster hero: `modifier` becomes the hero's own time factor for the level.
class TalentAttackSpeed : public Talent {
public:
    TalentAttackSpeed() { talentId = Orvik::Data::TalentData::ItemID::ATTACK_SPEED; }

    void Setup() override {
        talentId = Orvik::Data::TalentData::ItemID::ATTACK_SPEED;
        Talent::Setup();
    }
    void OnAdd(Character& character, bool playAddFx) override;
};

}  // namespace Orvik::RuntimeFlow
