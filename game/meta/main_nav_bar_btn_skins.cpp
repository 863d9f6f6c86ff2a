/*
 * Decides on each show whether the skins button is locked, writing the level needed onto its label
 * if so, and on a click locks the menu buttons and opens the skins composition.
 */
#include "game/meta/main_nav_bar_btn_skins.h"

#include <algorithm>
#include <string>

#include "game/data/table_skins.h"
#include "game/save/inventory.h"
#include "game/save/runtime_skin_status.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void MainNavBarBtnSkins::OnShow() {
    Inventory& inventory = *Inventory::Instance();
    const auto& statuses = inventory.skinsStatus.Value();
    const auto found =
        std::count_if(statuses.begin(), statuses.end(), [](const RuntimeSkinStatus& s) { return s.found; });
    // It takes both conditions to lock: with a first unlock level of 4, a player at level 3 with
    // one found skin is locked out, while level 4 or a second found skin opens the button.
    if (inventory.completion.Value().level < Orvik::Data::TableSkins::GetFirstSkinUnlockLevel() &&
        found < 2) {
        SetState(State::Locked);
        return;
    }
    SetState(State::Unlocked);
    ShowNotification(std::any_of(statuses.begin(), statuses.end(),
                                 [](const RuntimeSkinStatus& s) { return s.found && !s.seen; }));
}

void MainNavBarBtnSkins::SetState(State state) {
    MainNavBarBtn::SetState(state);
    if (state != State::Locked) return;
    // The label counts levels from one, so a first unlock level of 4 reads as 5.
    if (engine::Text* label = _lockedText.get())
        label->SetText(TranslatedLines(
            "menu_reach_lvl_button", std::to_string(Orvik::Data::TableSkins::GetFirstSkinUnlockLevel() + 1)));
}

void MainNavBarBtnSkins::OnClick() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    UIManager::LockMainMenuButtons(_btn.get());
    manager->GoToComposition(Composition::META_SKINS);
}

}  // namespace Orvik::UI
