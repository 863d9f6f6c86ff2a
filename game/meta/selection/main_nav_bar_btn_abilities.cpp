/*
 * Answers the shared button logic from the saved inventory and the abilities table; the ownership,
 * unused and badge questions read the save on every call, so nothing is cached and OnShow sees its
 * current state.
 */
#include "game/meta/selection/main_nav_bar_btn_abilities.h"

#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

bool MainNavBarBtnAbilities::OwnsAny() const {
    return !Inventory::Instance()->abilities.Value().empty();
}

bool MainNavBarBtnAbilities::HasUnused() const {
    return Inventory::Instance()->AbilitiesHasUnused();
}

bool MainNavBarBtnAbilities::NotifyAny() const {
    return !Inventory::Instance()->notifyAbilities.Value().empty();
}

int MainNavBarBtnAbilities::UnlockLevel() const {
    return Orvik::Data::DB::Instance()->abilities()->GetFirstAbilityUnlockLevel();
}

}  // namespace Orvik::UI
