/*
 * Adds an equipment id to the shared base record; Reflect lists it and Key() returns it.
 */
#pragma once

#include "engine/core/enum_names.h"
#include "game/data/base_data.h"

namespace Orvik::Data {

// Kept for later use; nothing reads it.
class EquipmentData : public BaseData {
public:
    enum class ItemID : int { SOME_EQUIPMENT_1 = 0, SOME_EQUIPMENT_2 = 1 };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, SOME_EQUIPMENT_1, SOME_EQUIPMENT_2)

    void Reflect(engine::Fields& f) {
        // This Reflect hides the base one, so without this call the inherited fields are skipped.
        BaseData::Reflect(f);
        f("itemId", itemId);
    }
    ItemID Key() const { return itemId; }

    ItemID itemId = ItemID::SOME_EQUIPMENT_1;
};

}  // namespace Orvik::Data
