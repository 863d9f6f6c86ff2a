/*
 * Runs the upgrade button of a built item, with the base class doing the token investing. Below
 * the last level it shows the token looks, price and progress; at the last level ShowInfoButton
 * turns those looks off and leaves the description. Upgrade, reached through LevelledUp, reports
 * the new level to the screen before it redraws its own fill and texts.
 */
#include "game/meta/herobase/laboratory_upgrade_item.h"

#include "game/data/db.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/save/inventory.h"
#include "game/ui/translated_text.h"

namespace Orvik::UI {

void LaboratoryUpgradeItem::Reflect(engine::Fields& f) {
    LaboratoryItemButton::Reflect(f);
    f("_lockedUpgradeText", _lockedUpgradeText);
    f("_unlockedUpgradeText", _unlockedUpgradeText);
    f("_lockedUpgradeProgress", _lockedUpgradeProgress);
    f("_unlockedUpgradeProgress", _unlockedUpgradeProgress);
    f("_descriptionRoot", _descriptionRoot);
    f("_descriptionText", _descriptionText);
    f("_infoShown", _infoShown);
    f.Method("TryInvestToken", &LaboratoryUpgradeItem::TryInvestToken);
    f.Method("InvestToken", &LaboratoryUpgradeItem::InvestToken);
    f.Method("ShowInfo", &LaboratoryUpgradeItem::ShowInfo);
}

void LaboratoryUpgradeItem::Init(ItemID item, ScreenLaboratory* owner) {
    InitButton(item, owner);
    SetState(Inventory::Instance()->Tokens.Value() <= 0 ? LaboratoryItemState::Locked
                                                        : LaboratoryItemState::Unlocked);
}

void LaboratoryUpgradeItem::SetState(LaboratoryItemState state) {
    _state = state;
    // Tested before ApplyLook because the screen sends every balance change here, and at the last
    // level that would bring a token look back. The state is still recorded.
    if (AtMaxLevel()) {
        ShowInfoButton();
        return;
    }
    ApplyLook(state);
}

// Activates the object as well, so for an item at its last level SetState alone, including the
// call in Init, makes the button visible.
void LaboratoryUpgradeItem::ShowInfoButton() {
    gameObject()->SetActive(true);
    SetInfo();
    for (const auto* ref :
         {&_lockedState, &_unlockedState, &_lockedTokenIndicatorRoot, &_unlockedTokenIndicatorRoot})
        if (engine::GameObject* go = ref->get()) go->SetActive(false);
}

void LaboratoryUpgradeItem::ShowDescription() {
    engine::Text* text = _descriptionText.get();
    if (!text) return;
    const auto& entry =
        Orvik::Data::DB::Instance()->laboratory()->GetCurrentLevelItemData(_itemId, SavedLevel());
    text->SetText(TranslatedLines(entry.description_key, entry.description_value));
}

void LaboratoryUpgradeItem::SetInfo() {
    SetTexts(SavedInvested(), Price());
    if (engine::GameObject* root = _descriptionRoot.get()) root->SetActive(_infoShown);
    ShowDescription();
}

void LaboratoryUpgradeItem::Show() {
    gameObject()->SetActive(true);
    ShowSavedProgress();
    SetInfo();
}

void LaboratoryUpgradeItem::ShowInfo() {
    _infoShown = !_infoShown;
    if (engine::GameObject* root = _descriptionRoot.get()) root->SetActive(_infoShown);
}

void LaboratoryUpgradeItem::Upgrade() {
    // The screen calls Show on this same button in response, which redraws it from the save; the
    // fill and texts below are therefore set after this call.
    if (ScreenLaboratory* owner = _owner.get()) owner->ItemLevelChanged(_itemId, SavedLevel(), {});
    SetFill(0);
    if (AtMaxLevel()) {
        ShowInfoButton();
        return;
    }
    // Price reads the saved level, which has already gone up, so this shows 0 out of the next
    // level's price.
    SetTexts(0, Price());
    ShowDescription();
}

}  // namespace Orvik::UI
