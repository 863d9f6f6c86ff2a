#pragma once

#include <vector>

#include "engine/math/animation_curve.h"
#include "game/data/laboratory_item_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

class TableLaboratory : public Table<LaboratoryItemData::ItemID, LaboratoryItemData> {
public:
    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("itemGroups", itemGroups);
        f("keysToUnlock", keysToUnlock);
        f("levelToUnlock", levelToUnlock);
        f("enableManualKeys", enableManualKeys);
        f("transitionImageScaleUpCurve", transitionImageScaleUpCurve);
        f("transitionDuration", transitionDuration);
    }

    // The first item of group 0 (in the set's order). Throws when group 0 is missing or empty.
    LaboratoryItemData::ItemID GetFirstUnlockedLaboratoryItem() const;
    // The sum over the items that are not hidden of their level count - 1.
    int GetMaxLaboratoryLevel() const;
    // The item's level entry at `level` (the saved level, which the save passes). Throws when
    // the level is outside the item's levels.
    LaboratoryItemProgression& GetCurrentLevelItemData(LaboratoryItemData::ItemID itemId, int level);

    std::vector<LaboratoryGroup> itemGroups;
    int keysToUnlock = 3;   // keys that open the locked hero base
    int levelToUnlock = 5;  // completion level from which the hero-base button is unlocked
    bool enableManualKeys = false;
    engine::AnimationCurve transitionImageScaleUpCurve;
    float transitionDuration = 0.5f;  // its steps take a third each
};

}  // namespace Orvik::Data
