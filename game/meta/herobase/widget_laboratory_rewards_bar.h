#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/meta/herobase/laboratory_reward_item.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// One entry per item of the laboratory table that is not hidden, in table order.
class WidgetLaboratoryRewardsBar : public Screen {
public:
    using ItemID = LaboratoryRewardItem::ItemID;

    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    // Every entry at its saved level and that level's icon, then the show.
    void Show(Action onComplete = {}) override;

    // The first entry of the item; null when it has none.
    LaboratoryRewardItem* GetItem(ItemID id) const;
    // The entry at the item's saved level (nothing for an item without one).
    void Refresh(ItemID id);

    engine::Ref<engine::GameObject> _rewardsRoot;
    engine::Ref<LaboratoryRewardItem> _rewardTemplate;
    std::vector<engine::Ref<LaboratoryRewardItem>> _roomRewards;
};

}  // namespace Orvik::UI
