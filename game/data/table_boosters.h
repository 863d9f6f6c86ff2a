#pragma once

#include <map>
#include <set>
#include <string>

#include "game/data/ability_data.h"
#include "game/data/booster_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableBoosters : public Table<BoosterData::ItemID, BoosterData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("boosterAbilities", boosterAbilities);
        f("blockingAbilities", blockingAbilities);
    }

    // The abilities the ABILITY booster picks one of at random.
    std::set<AbilityData::ItemID> boosterAbilities;
    // When the selected ability is in this set, every member is removed from the candidates.
    std::set<AbilityData::ItemID> blockingAbilities;
    // Analytics names; fixed, not stored.
    const std::map<BoosterData::ItemID, std::string> boosterNames{
        {BoosterData::ItemID::ABILITY, "add_abitity"},
        {BoosterData::ItemID::DAMAGE_ENEMIES, "all_damage"},
        {BoosterData::ItemID::REWARD, "more_money"},
        {BoosterData::ItemID::SHIELD, "shield"},
        {BoosterData::ItemID::SUPERPOWER_FILL, "super_power"},
    };
};

}  // namespace Orvik::Data
