#include "game/save/laboratory_status.h"

#include "game/data/db.h"

namespace inventory_records {

LaboratoryItemStatus::LaboratoryItemStatus(Orvik::Data::LaboratoryItemData::ItemID itemId, int level,
                                           int tokensInvested)
    : _itemId(itemId), _tokensInvested(tokensInvested) {
    Set_level(level);
}

void LaboratoryItemStatus::Set_level(int value) {
    level = value;
}

LaboratoryStatus LaboratoryStatus::CreateDefault() {
    LaboratoryStatus status;
    for (const auto& record : Orvik::Data::DB::Instance()->laboratory()->Items())
        status._itemStatuses.emplace_back(record.itemId);
    return status;
}

}  // namespace inventory_records
