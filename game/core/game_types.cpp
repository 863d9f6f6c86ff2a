/*
 * Runs each folder's registration in a fixed sequence, core first and tools last. A new type in
 * one of these folders belongs in that folder's own function; a new folder needs its call placed
 * here after those holding its base types.
 */
#include "game/core/game_types.h"

#include "game/abilities/abilities_types.h"
#include "game/combat/combat_types.h"
#include "game/core/core_types.h"
#include "game/data/data_types.h"
#include "game/enemies/enemies_types.h"
#include "game/flow/flow_types.h"
#include "game/meta/meta_types.h"
#include "game/save/save_types.h"
#include "game/services/services_types.h"
#include "game/tools/tools_types.h"
#include "game/ui/ui_types.h"

void RegisterGameTypes() {
    // Bases before their kinds: the order of the folders is the order of registration.
    RegisterCoreTypes();
    Orvik::Data::RegisterDataTypes();
    RegisterSaveTypes();
    RegisterCombatTypes();
    RegisterEnemiesTypes();
    RegisterFlowTypes();
    RegisterAbilitiesTypes();
    RegisterUiTypes();
    RegisterMetaTypes();
    RegisterServicesTypes();
    RegisterToolsTypes();
}
