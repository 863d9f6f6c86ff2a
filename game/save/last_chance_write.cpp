/*
 * Stores the current time as the save's login time, unless the inventory refused to start.
 */
#include "game/save/last_chance_write.h"

#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"

void LastChanceWrite::Start() {
    Inventory& inventory = *Inventory::Instance();
    if (inventory.StartupRefused()) return;
    inventory.lastLoginTime.SetValue(TimeManager::getTimeSecondsNow());
}
