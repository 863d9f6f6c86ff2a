/*
 * Builds the hero-base item list from the laboratory table and answers lookups and totals over it.
 * Level changes made through Set_level also call a street hook for one item, while totals are
 * recomputed from the list on each call, so no cached sum can go stale.
 */
#include "game/save/laboratory_status.h"

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "game/data/db.h"

namespace inventory_records {

LaboratoryItemStatus::LaboratoryItemStatus(Orvik::Data::LaboratoryItemData::ItemID itemId, int level,
                                           int tokensInvested)
    : _itemId(itemId), _tokensInvested(tokensInvested) {
    // Needs _itemId already set, because Set_level reads it to decide whether to call the hook.
    Set_level(level);
}

void (*LaboratoryItemStatus::placeStreetProps)() = nullptr;

void LaboratoryItemStatus::Set_level(int value) {
    level = value;
    // Also when the value is unchanged: the props are placed afresh either way.
    if (_itemId != Orvik::Data::LaboratoryItemData::ItemID::TOSSABLES) return;
    // Null until a street registers; level is stored first, so the hook can read the new value.
    if (placeStreetProps) placeStreetProps();
}

LaboratoryStatus LaboratoryStatus::CreateDefault() {
    LaboratoryStatus status;
    for (const auto& record : Orvik::Data::DB::Instance()->laboratory()->Items())
        status._itemStatuses.emplace_back(record.itemId);
    return status;
}

}  // namespace inventory_records

namespace inventory_records {

LaboratoryItemStatus& LaboratoryStatus::GetItem(Orvik::Data::LaboratoryItemData::ItemID id) {
    // The status at the id's number, as the table's id order makes it; else a search by id.
    const auto index = static_cast<size_t>(id);
    // With ids stored as 2, 0, 1, asking for 0 finds 2 here and falls through to the search.
    if (index < _itemStatuses.size() && _itemStatuses[index]._itemId == id) return _itemStatuses[index];
    for (LaboratoryItemStatus& status : _itemStatuses)
        if (status._itemId == id) return status;
    throw engine::Exception(
        engine::Format("Inventory.LaboratoryStatus: no status for hero-base item {0}", id));
}

int LaboratoryStatus::GetSumItemLevel() const {
    int sum = 0;
    for (const LaboratoryItemStatus& status : _itemStatuses) sum += status.level;
    return sum;
}

int LaboratoryStatus::GetItemsCount() const {
    int count = 0;
    // Levels 0, 2 and 5 count as 2 items, though their sum is 7.
    for (const LaboratoryItemStatus& status : _itemStatuses)
        if (status.level > 0) ++count;
    return count;
}

}  // namespace inventory_records
