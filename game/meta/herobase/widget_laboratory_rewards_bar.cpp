/*
 * Builds a row of laboratory entries by cloning a template and brings them to the levels kept in
 * the inventory. InitializeScreen fills _roomRewards and the other methods only look entries up
 * there, so until it has run Show and Refresh change no entry.
 */
#include "game/meta/herobase/widget_laboratory_rewards_bar.h"

#include <utility>

#include "engine/assets/instantiate.h"
#include "game/data/db.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void WidgetLaboratoryRewardsBar::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_rewardsRoot", _rewardsRoot);
    f("_rewardTemplate", _rewardTemplate);
}

void WidgetLaboratoryRewardsBar::InitializeScreen() {
    screenType = ScreenType::WIDGET_LABORATORY_REWARD_BAR;
    LaboratoryRewardItem* objectTemplate = _rewardTemplate.get();
    if (!objectTemplate) return;
    engine::Transform* parent = _rewardsRoot ? _rewardsRoot->transform() : transform();
    // Entries are appended without clearing, so this runs once per widget: a second run would add
    // a second set, of which GetItem finds only the first.
    for (const auto& record : Orvik::Data::DB::Instance()->laboratory()->Items()) {
        if (record.hide) continue;
        LaboratoryRewardItem* entry = engine::Instantiate(objectTemplate, parent);
        entry->Init(record.itemId);
        _roomRewards.emplace_back(entry);
    }
}

void WidgetLaboratoryRewardsBar::Show(Action onComplete) {
    // The loop follows the saved statuses, not the entries: an entry without a status keeps what
    // Init gave it, and a status of a hidden item finds no entry and is skipped.
    for (const auto& status : Inventory::Instance()->laboratoryStatus.Value()._itemStatuses)
        Refresh(status._itemId);
    Screen::Show(std::move(onComplete));
}

LaboratoryRewardItem* WidgetLaboratoryRewardsBar::GetItem(ItemID id) const {
    for (const auto& ref : _roomRewards)
        if (LaboratoryRewardItem* entry = ref.get(); entry && entry->_itemId == id) return entry;
    return nullptr;
}

void WidgetLaboratoryRewardsBar::Refresh(ItemID id) {
    LaboratoryRewardItem* entry = GetItem(id);
    if (!entry) return;
    auto* table = Orvik::Data::DB::Instance()->laboratory();
    const int level = Inventory::Instance()->laboratoryStatus.Value().GetItem(id).level;
    entry->SetLevel(level);
    entry->SetIcon(table->GetCurrentLevelItemData(id, level).icon);
}

}  // namespace Orvik::UI
