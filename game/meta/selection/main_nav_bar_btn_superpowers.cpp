/*
 * Reads the superpower side of the save and its own table on every call, so the state, badge and
 * unlock level that the base class works out depend on current data, not on a copy.
 */
#include "game/meta/selection/main_nav_bar_btn_superpowers.h"

#include "game/data/db.h"
#include "game/data/table_superpowers.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

bool MainNavBarBtnSuperpowers::OwnsAny() const {
    return !Inventory::Instance()->superpowers.Value().empty();
}

bool MainNavBarBtnSuperpowers::HasUnused() const {
    return Inventory::Instance()->SuperpowersHasUnused();
}

bool MainNavBarBtnSuperpowers::NotifyAny() const {
    return !Inventory::Instance()->notifySuperpower.Value().empty();
}

int MainNavBarBtnSuperpowers::UnlockLevel() const {
    return Orvik::Data::DB::Instance()->superpowers()->GetFirstSuperpowerUnlockLevel();
}

}  // namespace Orvik::UI
