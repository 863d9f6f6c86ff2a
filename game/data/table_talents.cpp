/*
 * Checks and fills the talent table. Its queries tell whether the talents feature shows and which
 * record could not be played through its levels, while its editor operations rebuild the attack
 * speed progression from a curve and the shared price list from a linear rule. ChangeCurve has to
 * run before Calculate for a new value range to reach the progression.
 */
#include "game/data/table_talents.h"

#include <algorithm>
#include <vector>

#include "engine/core/format.h"
#include "game/data/table_game_plus.h"

namespace Orvik::Data {

bool TableTalents::ShowTalents(bool talentsUpgradeDone, int completionLevel) const {
    if (talentsUpgradeDone) return true;
    int stage = 1000;
    for (const TalentData& talent : items)
        for (const auto& level : talent.progression)
            if (level.blocked) stage = std::min(stage, level.blockingStage);
    // With a lowest blocking stage of 5, completion level 4 is enough. The start value of 1000
    // also caps the search, so a larger blocking stage counts as 1000.
    return completionLevel + 1 >= stage;
}

std::string TableTalents::Fault(const TableGamePlus* gamePlus) const {
    // The older talents screen reads cost[sum of the levels] below maxLevels; an empty list means
    // the table sells no shared upgrades.
    if (!cost.empty() && static_cast<int>(cost.size()) < maxLevels)
        return engine::Format("cost has {0} entries, fewer than maxLevels {1}", cost.size(), maxLevels);
    for (const TalentData& talent : items) {
        if (talent.progression.empty()) return engine::Format("talent {0} has no progression", talent.itemId);
        const int edited = static_cast<int>(talent.progression.size());
        const bool extra = gamePlus && gamePlus->HasTalent(talent.itemId);
        // With extra levels every level from min(progression, prices) on is priced from the last
        // price; below that the price list covers it.
        if (extra) {
            // One edited level without prices is fine until game-plus raises the maximum above 1,
            // since then no last price exists to continue from.
            if (talent.upgradePrices.empty() && gamePlus->GetTalentMaxLevel(talent.itemId, edited) > 1)
                return engine::Format("talent {0} has no upgradePrices to price its extra levels",
                                      talent.itemId);
            continue;
        }
        // The last level has no upgrade, so 4 levels need 3 prices. The check for an empty
        // progression above keeps this from going below zero.
        const size_t needed = static_cast<size_t>(edited - 1);
        if (talent.upgradePrices.size() < needed)
            return engine::Format("talent {0} has no upgradePrices entry for level {1} (its maximum is {2})",
                                  talent.itemId, talent.upgradePrices.size(), edited);
    }
    return {};
}

void TableTalents::Calculate() {
    for (TalentData& talent : items) {
        if (talent.itemId != TalentData::ItemID::ATTACK_SPEED) continue;
        talent.progression.clear();
        for (int i = 0; i < attackSpeedLevelCount; ++i) {
            // Spreads the levels evenly over 0 to 1: with 20 levels, index 1 gives 1/19 and index
            // 19 gives 1. A single level takes 0, which avoids dividing by zero.
            float t = attackSpeedLevelCount > 1
                          ? static_cast<float>(i) / static_cast<float>(attackSpeedLevelCount - 1)
                          : 0;
            talent.progression.push_back({upgradeCurve.Evaluate(t), false, 0});
        }
    }
}

void TableTalents::ChangeCurve() {
    // With fewer than two keys, front and back would be the same key or none at all.
    if (upgradeCurve.length() < 2) return;
    std::vector<engine::Keyframe> keys = upgradeCurve.keys();
    keys.front() = {0, attackSpeedValueRange.x};
    keys.back() = {1, attackSpeedValueRange.y};
    upgradeCurve.SetKeys(std::move(keys));
}

void TableTalents::fillMocupCost() {
    cost.clear();
    // The defaults give 100, 200 and so on up to 6000 for the 60th entry.
    for (int i = 0; i < maxLevels; ++i) cost.push_back(startCost + i * increment);
}

}  // namespace Orvik::Data
