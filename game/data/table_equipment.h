#pragma once

#include "game/data/equipment_data.h"
#include "game/data/table.h"

namespace Orvik::Data {

// Offered by the root; nothing reads it.
class TableEquipment : public Table<EquipmentData::ItemID, EquipmentData> {};

}  // namespace Orvik::Data
