/*
 * Answers questions about abilities by scanning the records in order instead of using the keyed
 * index, so the methods stay const and the first of duplicate records wins, where GetItem would
 * give the last.
 */
#include "game/data/table_abilities.h"

#include "game/data/db.h"

namespace Orvik::Data {

int TableAbilities::GetFirstAbilityUnlockLevel() const {
    return DB::Instance()->progression()->FirstLevelNumberOf(LevelType::Ability);
}

std::optional<std::string> TableAbilities::GetAddSoundByAbilityItemID(AbilityData::ItemID itemId) const {
    for (const AbilityData& ability : items)
        if (ability.hasAddSound() && ability.itemId == itemId) return ability.soundName;
    return std::nullopt;
}

std::vector<std::string> TableAbilities::AbilitiesNamesForIDs(
    const std::vector<AbilityData::ItemID>& ids) const {
    std::vector<std::string> names;
    for (AbilityData::ItemID id : ids) {
        // Declared inside the loop so that an unmatched id still pushes an empty title, keeping
        // names[i] paired with ids[i].
        std::string title;
        for (const AbilityData& ability : items)
            if (ability.itemId == id) {
                title = ability.Title;
                break;
            }
        names.push_back(title);
    }
    return names;
}

}  // namespace Orvik::Data
