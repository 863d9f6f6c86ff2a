#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/ability_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableProgression;

class TableAbilities : public Table<AbilityData::ItemID, AbilityData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("tableUrl", tableUrl);
        f("sheetId", sheetId);
        f("assetsPath", assetsPath);
        f("abilitiesWithConstantSwings", abilitiesWithConstantSwings);
        f("abilityAbsorbShieldBooster", abilityAbsorbShieldBooster);
    }

    // The 1-based number of the first Ability level of the current level table (DB.progression).
    int GetFirstAbilityUnlockLevel() const;
    // The add sound of the first record of that id that has one; nothing when none has.
    std::optional<std::string> GetAddSoundByAbilityItemID(AbilityData::ItemID itemId) const;
    // Editor helper: one title per id, empty where no record has the id.
    std::vector<std::string> AbilitiesNamesForIDs(const std::vector<AbilityData::ItemID>& ids) const;

    // When the player's selected ability is one of these, the punch keeps its swing effect on.
    std::vector<AbilityData::ItemID> abilitiesWithConstantSwings;
    // The record whose asset the shield booster gives the hero.
    AbilityData abilityAbsorbShieldBooster;

private:
    // Settings of an editor-side import the game does not contain.
    std::string tableUrl;
    std::string sheetId;
    std::string assetsPath;
};

}  // namespace Orvik::Data
