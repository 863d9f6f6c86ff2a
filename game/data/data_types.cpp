/*
 * Makes the data root, its tables and settings known by name, so that data files can refer to
 * them. The engine's own types go in first, then the root, then what its A/B groups point to. It
 * only fills the type registry and loads nothing, so it has to run before the first data file is
 * read.
 */
#include "game/data/data_types.h"

#include "engine/assets/engine_types.h"
#include "engine/assets/types.h"
#include "game/data/db.h"

namespace Orvik::Data {

void RegisterDataTypes() {
    using engine::Types;
    engine::RegisterEngineTypes();
    // The root, whose A/B groups refer to the tables and settings below. DB's error messages also
    // fall back on registered names for assets without a path.
    Types::Register<DB>("DB");
    Types::Register<TableDamage>("TableDamage");
    Types::Register<TableAbilities>("TableAbilities");
    Types::Register<TableSuperpowers>("TableSuperpowers");
    Types::Register<TableEquipment>("TableEquipment");
    Types::Register<TableTalents>("TableTalents");
    Types::Register<TableLocations>("TableLocations");
    Types::Register<TableEnergy>("TableEnergy");
    Types::Register<TableEnemies>("TableEnemies");
    Types::Register<TableEnemySkins>("TableEnemySkins");
    Types::Register<TableSkins>("TableSkins");
    Types::Register<TableGamePlus>("TableGamePlus");
    Types::Register<TablePurchases>("TablePurchases");
    Types::Register<TableBoosters>("TableBoosters");
    Types::Register<SharedGameData>("SharedGameData");
    Types::Register<TableProgression>("TableProgression");
    Types::Register<SuperPunchMeterSettings>("SuperPunchMeterSettings");
    Types::Register<SpotJumpSettings>("SpotJumpSettings");
    Types::Register<EnemySpotJumpSettings>("EnemySpotJumpSettings");
    Types::Register<TableLaboratory>("TableLaboratory");
    Types::Register<TableQuests>("TableQuests");
    // The wave commands' base; its kinds are the game's flow and register there.
    Types::Register<LevelNode>("LevelNode");
    // A class that data names but that is not registered could not be resolved, so a new asset
    // class needs its own line in this list.
    Types::Register<EnemySkinFile>("EnemySkinFile");
}

}  // namespace Orvik::Data
