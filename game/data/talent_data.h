#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// A talent of the talents table: its value and upgrade price per level. Its `so` is the talent's
// ability asset.
class TalentData : public BaseData {
public:
    enum class ItemID : int { HEALTH = 0, DAMAGE = 1, ATTACK_SPEED = 2 };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, HEALTH, DAMAGE, ATTACK_SPEED)

    // One talent level.
    struct TalentProgression {
        float value = 0;
        // The upgrade from this level waits until the completion level + 1 reaches blockingStage.
        bool blocked = false;
        int blockingStage = 0;
        void Reflect(engine::Fields& f) {
            f("value", value);
            f("blocked", blocked);
            f("blockingStage", blockingStage);
        }
    };

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("itemId", itemId);
        f("modifierUI", modifierUI);
        f("indexInUI", indexInUI);
        f("availableInDraft", availableInDraft);
        f("progression", progression);
        f("upgradePrices", upgradePrices);
        f("cooldownForAds", cooldownForAds);
    }
    ItemID Key() const { return itemId; }

    // How far past its edited levels the talent is: 1 or more on a game-plus level.
    int GetGamePlusLevel(int currentLevel) const {
        return currentLevel - static_cast<int>(std::min(progression.size(), upgradePrices.size())) + 1;
    }

    ItemID itemId = ItemID::HEALTH;
    std::string modifierUI = "+[[value]]%";
    int indexInUI = 0;
    bool availableInDraft = true;
    std::vector<TalentProgression> progression;
    std::vector<int> upgradePrices;
    int cooldownForAds = 0;  // seconds
};

}  // namespace Orvik::Data
