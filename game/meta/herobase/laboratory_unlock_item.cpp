/*
 * Runs the build button of a level-0 item: the base class does the token investing, and this code
 * adds the building tutorial and what follows the build. BeforeInvest ends the tutorial if its
 * finger is showing. Unlock, reached through LevelledUp, reports the new level to the screen,
 * hides the button and schedules the description popup. The screen's buttons stay locked during
 * that delay, so ShowInfoPopup has to run to release them.
 */
#include "game/meta/herobase/laboratory_unlock_item.h"

#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/meta/herobase/widget_laboratory_item_description_popup.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void LaboratoryUnlockItem::Reflect(engine::Fields& f) {
    LaboratoryItemButton::Reflect(f);
    f("_lockedUnlockText", _lockedUnlockText);
    f("_unlockedUnlockText", _unlockedUnlockText);
    f("_lockedUnlockProgress", _lockedUnlockProgress);
    f("_unlockedUnlockProgress", _unlockedUnlockProgress);
    f("_infoPopupDelay", _infoPopupDelay);
    f.Method("TryInvestToken", &LaboratoryUnlockItem::TryInvestToken);
    f.Method("InvestToken", &LaboratoryUnlockItem::InvestToken);
    f.Method("ShowInfoPopup", &LaboratoryUnlockItem::ShowInfoPopup);
}

void LaboratoryUnlockItem::Show() {
    gameObject()->SetActive(true);
    ShowSavedProgress();
    ShowFTUE();
}

void LaboratoryUnlockItem::SetState(LaboratoryItemState state) {
    _state = state;
    ApplyLook(state);
}

bool LaboratoryUnlockItem::MayOfferWeekend() const {
    const ScreenLaboratory* owner = _owner.get();
    return !owner || !owner->ftueInProgress;
}

bool LaboratoryUnlockItem::TutorialItem() const {
    const auto& stages = Inventory::Instance()->ftueStages.Value();
    if (stages.laboratoryBuilding) return false;
    return _itemId == Orvik::Data::DB::Instance()->laboratory()->GetFirstUnlockedLaboratoryItem();
}

void LaboratoryUnlockItem::ShowFTUE() {
    UIManager::Instance()->inputAllowed = true;
    Inventory* inventory = Inventory::Instance();
    if (!TutorialItem() || !inventory->ftueStages.Value().laboratoryTokens) return;
    // Until HideFTUE clears this flag, MayOfferWeekend answers false, so the weekend offer cannot
    // cut into the tutorial.
    if (ScreenLaboratory* owner = _owner.get()) owner->ftueInProgress = true;
    // The button may be destroyed during the wait, so the callback holds a Ref and checks it
    // instead of using this.
    const engine::Ref<LaboratoryUnlockItem> self(this);
    Waiters::Wait(*inventory, 0.3f, [self] {
        LaboratoryUnlockItem* button = self.get();
        if (!button) return;
        FTUEUtility* ftue = FTUEUtility::Instance();
        ftue->BeginHighlight(button->gameObject(), FTUEType::Default);
        engine::GameObject* look = button->_unlockedState.get();
        ftue->ShowTap(look ? look->transform() : button->transform());
    });
}

void LaboratoryUnlockItem::HideFTUE() {
    if (!TutorialItem()) return;
    Inventory* inventory = Inventory::Instance();
    // TutorialItem reads this flag, so once it is set a second HideFTUE returns at once and the
    // finish event is not sent twice.
    inventory->ftueStages.Value().laboratoryBuilding = true;
    inventory->ftueStages.Save();
    FTUEUtility* ftue = FTUEUtility::Instance();
    ftue->EndHighlight(gameObject());
    ftue->HideTap();
    if (ScreenLaboratory* owner = _owner.get()) {
        owner->ftueInProgress = false;
        if (engine::Button* back = owner->_backBtn.get()) back->SetInteractable(true);
    }
    Orvik::Analytics::AnalyticsAggregator::Instance()->SendFTUEFinishEvent(Orvik::Analytics::FTUEType::lab);
}

void LaboratoryUnlockItem::BeforeInvest() {
    if (FTUEUtility::Instance()->isTapActive()) HideFTUE();
}

void LaboratoryUnlockItem::Unlock() {
    ScreenLaboratory* owner = _owner.get();
    // For an item marked hide in the table, ItemLevelChanged returns at once, so the Hide below is
    // still needed to remove this button.
    if (owner) owner->ItemLevelChanged(_itemId, SavedLevel(), {});
    SetFill(0);
    Hide();
    if (auto* popup = UIManager::Instance()->GetScreen<WidgetLaboratoryItemDescriptionPopup>())
        popup->_itemId = _itemId;
    if (owner) owner->LockButtons();
    Invoke("ShowInfoPopup", _infoPopupDelay);
}

void LaboratoryUnlockItem::ShowInfoPopup() {
    // Done before the popup lookup, so the buttons come back even when there is no popup to show.
    if (ScreenLaboratory* owner = _owner.get()) owner->UnlockButtons();
    UIManager* ui = UIManager::Instance();
    if (auto* popup = ui->GetScreen<WidgetLaboratoryItemDescriptionPopup>()) {
        // Set again because a tap on a room model during the delay can point the popup at another
        // item.
        popup->_itemId = _itemId;
        ui->ShowPopup<WidgetLaboratoryItemDescriptionPopup>();
    }
}

}  // namespace Orvik::UI
