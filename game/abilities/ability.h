#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "game/data/ability_data.h"

namespace Orvik::RuntimeFlow {

class Character;

// An ability data asset: the tables hold one template per id, the hero runs its own copies.
// Only what the data tables and the damage table need is here so far; effects, stacking and the
// hero's adding protocol join with the abilities themselves.
class Ability : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("abilityID", abilityID);
        f("Busy", Busy);
    }

    // Called once, right after the copy joined the hero's list.
    virtual void OnAdd(Character& character, bool playAddFx);
    virtual void Hide(Character& character);
    virtual void Show(Character& character);
    // Called once, right after the copy left the hero's list.
    virtual void OnRemove(Character& character);

    Orvik::Data::AbilityData::ItemID abilityID = Orvik::Data::AbilityData::ItemID::NONE;
    // True while the ability runs something the hero must wait for before leaving the level.
    bool Busy = false;
};

}  // namespace Orvik::RuntimeFlow
