#include "game/data/table_talents.h"

#include <algorithm>
#include <vector>

namespace Orvik::Data {

bool TableTalents::ShowTalents(bool talentsUpgradeDone, int completionLevel) const {
    if (talentsUpgradeDone) return true;
    int stage = 1000;
    for (const TalentData& talent : items)
        for (const auto& level : talent.progression)
            if (level.blocked) stage = std::min(stage, level.blockingStage);
    return completionLevel + 1 >= stage;
}

void TableTalents::Calculate() {
    for (TalentData& talent : items) {
        if (talent.itemId != TalentData::ItemID::ATTACK_SPEED) continue;
        talent.progression.clear();
        for (int i = 0; i < attackSpeedLevelCount; ++i) {
            float t = attackSpeedLevelCount > 1
                          ? static_cast<float>(i) / static_cast<float>(attackSpeedLevelCount - 1)
                          : 0;
            talent.progression.push_back({upgradeCurve.Evaluate(t), false, 0});
        }
    }
}

void TableTalents::ChangeCurve() {
    if (upgradeCurve.length() < 2) return;
    std::vector<engine::Keyframe> keys = upgradeCurve.keys();
    keys.front() = {0, attackSpeedValueRange.x};
    keys.back() = {1, attackSpeedValueRange.y};
    upgradeCurve.SetKeys(std::move(keys));
}

void TableTalents::fillMocupCost() {
    cost.clear();
    for (int i = 0; i < maxLevels; ++i) cost.push_back(startCost + i * increment);
}

}  // namespace Orvik::Data
