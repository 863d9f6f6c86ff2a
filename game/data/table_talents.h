#pragma once

#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/data/table.h"
#include "game/data/talent_data.h"

namespace Orvik::Data {

class TableGamePlus;

class TableTalents : public Table<TalentData::ItemID, TalentData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("maxLevels", maxLevels);
        f("cost", cost);
        f("startCost", startCost);
        f("increment", increment);
        f("upgradeCurve", upgradeCurve);
        f("attackSpeedValueRange", attackSpeedValueRange);
        f("attackSpeedLevelCount", attackSpeedLevelCount);
    }

    // Whether the talents feature shows: at once when the tutorial stage of the talent upgrade
    // is done, else once the completion level + 1 reaches the lowest blocking stage of any
    // blocked level (1000 when none is blocked). The save's two values join this with the save.
    bool ShowTalents(bool talentsUpgradeDone, int completionLevel) const;

    // A shared price list shorter than maxLevels; or what keeps a record from being played
    // through its levels, naming the talent: a level below the maximum with neither a price nor a
    // game-plus rule to price it, or no progression at all. Empty when every record is whole. `gamePlus` may
    // be null (no extra levels).
    std::string Fault(const TableGamePlus* gamePlus) const;

    // Editor operations.
    // The ATTACK_SPEED talent's progression from upgradeCurve, attackSpeedLevelCount entries.
    void Calculate();
    // Pins upgradeCurve's first and last keys to attackSpeedValueRange at times 0 and 1.
    void ChangeCurve();
    // cost = maxLevels entries: startCost + i * increment.
    void fillMocupCost();

    int maxLevels = 60;
    // The shared upgrade price by the current sum of talent levels.
    std::vector<int> cost;

private:
    int startCost = 100;
    int increment = 100;
    engine::AnimationCurve upgradeCurve;
    engine::Vector2 attackSpeedValueRange{1, 1.2f};
    int attackSpeedLevelCount = 20;
};

}  // namespace Orvik::Data
