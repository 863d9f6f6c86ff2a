/*
 * Locks or unlocks the bar's shop button by the player's completed level and opens the shop on a
 * tap. OnShow picks the state, and SetState adds the locked label's text once the base class has
 * applied it.
 */
#include "game/services/purchasing/main_nav_bar_btn_shop.h"

#include <string>

#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/ui/translated_text.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {
namespace {

int LevelShowShop() {
    return Orvik::Data::DB::Instance()->purchases()->levelShowShop;
}

}  // namespace

void MainNavBarBtnShop::OnShow() {
    ShowNotification(false);
    SetState(Inventory::Instance()->completion.Value().level < LevelShowShop() ? State::Locked
                                                                               : State::Unlocked);
}

void MainNavBarBtnShop::SetState(State state) {
    MainNavBarBtn::SetState(state);
    if (state != State::Locked) return;
    // With levelShowShop at 4, three completed levels keep the button locked and the label names
    // level 5.
    if (engine::Text* label = _lockedText.get())
        label->SetText(TranslatedLines("menu_reach_lvl_button", std::to_string(LevelShowShop() + 1)));
}

void MainNavBarBtnShop::OnClick() {
    UIManager* manager = UIManager::Instance();
    if (!manager->inputAllowed) return;
    UIManager::LockMainMenuButtons(_btn.get());
    manager->GoToComposition(Composition::SHOP);
}

}  // namespace Orvik::UI
