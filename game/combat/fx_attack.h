#pragma once

#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/math/vector.h"
#include "game/data/ability_data.h"
#include "game/data/bone_type.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {
class Character;
}

namespace Orvik::FX {

// One entry of an attack's effects: the effect to show for one ability, or the default (NONE).
class AttackFXContainer {
public:
    void Reflect(engine::Fields& f) {
        f("abilityID", abilityID);
        f("fXType", fXType);
        f("fxOffset", fxOffset);
        f("fxBone", fxBone);
    }

    Orvik::Data::AbilityData::ItemID abilityID = Orvik::Data::AbilityData::ItemID::NONE;
    FXType fXType = FXType::None;
    // A punch effect's offset from the striking hand (x mirrored by the punch's direction).
    engine::Vector3 fxOffset{0, 0, 0};
    // A punch entry's striking bone; a swing entry's bone the effect hangs on. None: no bone.
    BoneType fxBone = BoneType::None;
};

// Which effect a punch or a swing shows, by the hero's abilities: read on every punch and swing.
class FXAttack : public engine::DataAsset {
public:
    // A set without a NONE entry is refused: a hero without its abilities would show nothing.
    void Reflect(engine::Fields& f);

    // The entry of the earliest ability in the hero's list that has one (talents, whose id is
    // NONE, never select one), else the first NONE entry; null when there is neither.
    const AttackFXContainer* GetFX(Orvik::RuntimeFlow::Character& character) const;

    std::vector<AttackFXContainer> containers;
};

}  // namespace Orvik::FX
