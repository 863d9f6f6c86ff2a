#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// One level of a hero-base item.
class LaboratoryItemProgression {
public:
    void Reflect(engine::Fields& f) {
        f("description_key", description_key);
        f("description_value", description_value);
        f("nextLevelDescr_key", nextLevelDescr_key);
        f("nextLevelDescr_value", nextLevelDescr_value);
        f("icon", icon);
        f("template", template_);
        f("tokensToUnlock", tokensToUnlock);
        f("value", value);
        f("multiplication", multiplication);
    }

    std::string description_key;
    std::string description_value;
    std::string nextLevelDescr_key;
    std::string nextLevelDescr_value;
    std::string icon;
    // The item's model in the hero-base room at this level ("template" in data).
    engine::AssetRef<engine::GameObject> template_;  // loaded when the room first shows it
    int tokensToUnlock = 0;                          // tokens to invest to reach the next level
    // The percent of health a heart restores, or the hits a berserk or weapon pickup gives.
    float value = 0;
    // Punch damage factor in whole percent while the hero holds a weapon (WEAPONS).
    float multiplication = 0;
};

// A hero-base item; its levels in order, level 0 first.
class LaboratoryItemData : public BaseData {
public:
    enum class ItemID : int { HEARTS = 0, BERSERK = 1, TOSSABLES = 2, WEAPONS = 3, NONE = 777 };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, HEARTS, BERSERK, TOSSABLES, WEAPONS, NONE)

    void Reflect(engine::Fields& f) {
        BaseData::Reflect(f);
        f("hide", hide);
        f("itemId", itemId);
        f("demonstrationImage", demonstrationImage);
        f("progression", progression);
    }
    ItemID Key() const { return itemId; }

    // Not shown on the rewards bar and not counted in the maximum level.
    bool hide = false;
    ItemID itemId = ItemID::NONE;
    std::string demonstrationImage;  // video of the description popup
    std::vector<LaboratoryItemProgression> progression;
};

// A hero-base unlock group: the items it unlocks and the levels other items must have reached.
class LaboratoryGroup {
public:
    void Reflect(engine::Fields& f) {
        f("items", items);
        f("terms", terms);
    }

    std::set<LaboratoryItemData::ItemID> items;
    std::map<LaboratoryItemData::ItemID, int> terms;
};

}  // namespace Orvik::Data
