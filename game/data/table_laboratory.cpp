/*
 * Picks the first item of the first group, adds up the upgrade steps of the visible items and
 * hands out an item's entry for one level.
 */
#include "game/data/table_laboratory.h"

#include "engine/core/exception.h"
#include "engine/core/format.h"

namespace Orvik::Data {

LaboratoryItemData::ItemID TableLaboratory::GetFirstUnlockedLaboratoryItem() const {
    if (itemGroups.empty() || itemGroups[0].items.empty())
        throw engine::Exception("TableLaboratory: group 0 holds no item");
    return *itemGroups[0].items.begin();
}

int TableLaboratory::GetMaxLaboratoryLevel() const {
    int level = 0;
    // The first progression entry is the starting level and takes no upgrade, so an item with 5
    // entries adds 4.
    for (const LaboratoryItemData& item : items)
        if (!item.hide) level += static_cast<int>(item.progression.size()) - 1;
    return level;
}

LaboratoryItemProgression& TableLaboratory::GetCurrentLevelItemData(LaboratoryItemData::ItemID itemId,
                                                                    int level) {
    LaboratoryItemData& item = GetItem(itemId);
    if (level < 0 || level >= static_cast<int>(item.progression.size()))
        throw engine::Exception(engine::Format("TableLaboratory: level {0} of {1} is outside its {2} levels",
                                               level, itemId, item.progression.size()));
    // Returned by reference, so a write through it changes the item's record itself.
    return item.progression[level];
}

}  // namespace Orvik::Data
