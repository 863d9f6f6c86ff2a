#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/laboratory_item_data.h"

namespace Orvik::UI {

// One entry of the hero base's rewards bar: an item's icon and level, or its not-built look.
class LaboratoryRewardItem : public engine::Behaviour {
public:
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

    LaboratoryRewardItem() { receivesFrameCallbacks_ = false; }
    void Reflect(engine::Fields& f);

    void Init(ItemID itemId) { _itemId = itemId; }
    // The built look from level 1; "MAX" at the item's last level, else the level.
    void SetLevel(int level);
    void SetIcon(const std::string& sprite);
    void PlayUpgradeFx();

    engine::Ref<engine::ParticleSystem> _fx;
    engine::Ref<engine::GameObject> _hiddenState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::Text> _itemLevel;
    engine::Ref<engine::Image> _itemIcon;
    ItemID _itemId = ItemID::NONE;
};

}  // namespace Orvik::UI
