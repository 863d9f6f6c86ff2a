#pragma once

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "game/abilities/fx_settings.h"
#include "game/data/ability_data.h"

namespace Orvik::RuntimeFlow {

class Character;

// An ability data asset: the tables hold one template per id, the hero runs its own copies
// (Character::AddAbility) and calls the hook interfaces each class implements. Per-run state
// lives only in a copy; templates are never run.
class Ability : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("abilityID", abilityID);
        f("fXSettings", fXSettings);
        f("Busy", Busy);
    }

    // Called once, right after the copy joined the hero's list. A superpower hides every other
    // ability and ends a weapon or berserk punch state; with `playAddFx` the add sound plays.
    virtual void OnAdd(Character& character, bool playAddFx);
    virtual void Hide(Character& character);
    virtual void Show(Character& character);
    // Called once, right after the copy left the hero's list. A superpower shows the others again.
    virtual void OnRemove(Character& character);

    // Whether the id is one of the superpowers table's ability ids.
    bool IsSuperpower() const;
    // The class and the id, for log lines: "AbilityCritical (VAMPIRE)".
    std::string Describe() const;

    Orvik::Data::AbilityData::ItemID abilityID = Orvik::Data::AbilityData::ItemID::NONE;
    // The effects the ability plays, each tagged with its occasion.
    std::vector<FXSettings> fXSettings;
    // True while the ability runs something the hero must wait for before leaving the level.
    bool Busy = false;

protected:
    // The add sound the abilities table gives this id, when the audio manager knows it. The ADD
    // and ADDITIVE_ADD effects, which play before it, join here with the effect pool.
    void PlayAddEffects(Character& character);
};

}  // namespace Orvik::RuntimeFlow
