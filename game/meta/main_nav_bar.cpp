/*
 * Sets up the main menu's row of buttons and lets it show only when the saved progress or
 * purchases allow it. InitializeScreen gives the buttons their columns and must come before a
 * show. Show and ShowInstant both ask MayShow, run the base screen's show and then DoShow, where
 * the buttons renew their state.
 */
#include "game/meta/main_nav_bar.h"

#include <algorithm>
#include <utility>

#include "engine/core/transform.h"
#include "game/data/db.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

using Orvik::Data::PurchaseKey;

void MainNavBar::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_root", _root);
    f("_superpowersBtn", _superpowersBtn);
    f("_abilitiesBtn", _abilitiesBtn);
    f("_skinsBtn", _skinsBtn);
    f("_baseBtn", _baseBtn);
    f("_shopBtn", _shopBtn);
}

// Read anew on each call, while the shop button is set up or switched off only in
// InitializeScreen, so the two agree as long as the group does not change in between.
bool MainNavBar::HasShop() {
    return Inventory::Instance()->ABGroupSprint20.Value() == 1;
}

void MainNavBar::InitializeScreen() {
    screenType = ScreenType::WIDGET_MAIN_NAV_BAR;
    int index = 0;
    for (const auto* ref : {&_superpowersBtn, &_abilitiesBtn, &_skinsBtn, &_baseBtn}) {
        if (MainNavBarBtn* button = ref->get()) button->Init(index);
        // Counted for a missing button too, so the others keep their columns: without
        // _abilitiesBtn, _skinsBtn still gets 2.
        ++index;
    }
    if (MainNavBarBtn* shop = _shopBtn.get()) {
        if (HasShop())
            shop->Init(4);
        else
            shop->gameObject()->SetActive(false);
    }
}

bool MainNavBar::MayShow() {
    Inventory* inventory = Inventory::Instance();
    const int unlockLevel = Orvik::Data::DB::Instance()->sharedGameData()->mainNavBarUnlockLevel;
    if (inventory->completion.Value().level >= unlockLevel) return true;
    const auto& keys = inventory->purchaseKeys.Value();
    // With an unlock level of 3, a player at level 2 who owns only NO_ADS is refused, and any
    // other key lets the bar show. An empty list gives false.
    return std::any_of(keys.begin(), keys.end(), [](PurchaseKey key) { return key != PurchaseKey::NO_ADS; });
}

void MainNavBar::Show(Action onComplete) {
    if (!MayShow()) {
        // Called even though nothing is shown, so a caller waiting for the end of the show can go
        // on.
        if (onComplete) onComplete();
        return;
    }
    Screen::Show(std::move(onComplete));
    DoShow();
}

void MainNavBar::ShowInstant() {
    if (!MayShow()) return;
    Screen::ShowInstant();
    DoShow();
}

void MainNavBar::DoShow() {
    for (const auto* ref : {&_superpowersBtn, &_abilitiesBtn, &_skinsBtn, &_baseBtn})
        if (MainNavBarBtn* button = ref->get()) button->OnShow();
    if (HasShop())
        if (MainNavBarBtn* shop = _shopBtn.get()) shop->OnShow();
}

void MainNavBar::SetButtonsEnabled(bool enabled) {
    for (const auto* ref : {&_superpowersBtn, &_abilitiesBtn, &_skinsBtn, &_baseBtn})
        if (MainNavBarBtn* button = ref->get())
            if (engine::Button* btn = button->_btn.get()) btn->SetEnabled(enabled);
    if (HasShop())
        if (MainNavBarBtn* shop = _shopBtn.get())
            if (engine::Button* btn = shop->_btn.get()) btn->SetEnabled(enabled);
}

void MainNavBar::DisableButtons() {
    SetButtonsEnabled(false);
}

void MainNavBar::EnableButtons() {
    SetButtonsEnabled(true);
}

int MainNavBar::GetButtonCount() const {
    engine::GameObject* root = _root.get();
    if (!root) return 0;
    int count = 0;
    engine::Transform* t = root->transform();
    // Only direct children count, so a shop button switched off drops out, and the result is 0
    // while the bar itself is inactive.
    for (size_t i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeInHierarchy()) ++count;
    return count;
}

}  // namespace Orvik::UI
