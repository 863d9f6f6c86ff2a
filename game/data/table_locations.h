#pragma once

#include <vector>

#include "game/data/enemies_data.h"
#include "game/data/location_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableLocations : public Table<LocationData::ItemID, LocationData> {
public:
    // The defeat screen's coins from a completion level on.
    struct DefeatBonus {
        int fromLevel = 0;
        int reward = 0;
        void Reflect(engine::Fields& f) {
            f("fromLevel", fromLevel);
            f("reward", reward);
        }
        auto operator<=>(const DefeatBonus& other) const { return fromLevel <=> other.fromLevel; }
        bool operator==(const DefeatBonus& other) const { return fromLevel == other.fromLevel; }
    };

    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("defeatRewards", defeatRewards);
        f("availableCSGoldenEnemies", availableCSGoldenEnemies);
    }

    // The reward of the last entry whose fromLevel <= completionLevel, in list order; 0 for none.
    int GetDefeatReward(int completionLevel) const;

    std::vector<DefeatBonus> defeatRewards{{0, 5000}};
    // Stored; no operation reads it.
    std::vector<EnemiesData::ItemID> availableCSGoldenEnemies{
        EnemiesData::ItemID::Fighter, EnemiesData::ItemID::MiddleFighter, EnemiesData::ItemID::Archer};
};

}  // namespace Orvik::Data
