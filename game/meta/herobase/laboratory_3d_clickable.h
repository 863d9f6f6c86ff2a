#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "game/data/laboratory_item_data.h"

namespace Orvik::UI {

// Says which item a room model's collider shows, on the collider's object or one of its parents;
// a press on the base screen that hits the collider opens that item's description.
class Laboratory3DClickable : public engine::Behaviour {
public:
    Laboratory3DClickable() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f) { f("item", item); }

    Orvik::Data::LaboratoryItemData::ItemID item = Orvik::Data::LaboratoryItemData::ItemID::NONE;
};

}  // namespace Orvik::UI
