/*
 * Registers the save's component classes under fixed text names, which stay the same if a class is
 * renamed.
 */
#include "game/save/save_types.h"

#include "engine/assets/types.h"
#include "game/save/boot_strapper.h"
#include "game/save/inventory.h"
#include "game/save/last_chance_write.h"

void RegisterSaveTypes() {
    engine::Types::Register<Inventory>("Inventory");
    engine::Types::Register<meta::BootStrapper>("BootStrapper");
    engine::Types::Register<LastChanceWrite>("LastChanceWrite");
}
