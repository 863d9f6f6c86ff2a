/*
 * Ties text names to the classes that data can ask for, so that an object can be created or tested
 * by name. The first template argument is the class itself and the rest are its bases, which lets
 * a test against a base name accept the derived class. Each base is registered before the classes
 * that list it.
 */
#include "game/data/data_kind_types.h"

#include "engine/assets/types.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/talent_super_powers.h"
#include "game/core/utility/continiously.h"
#include "game/core/utility/fx_trail_mesh_controller.h"
#include "game/core/utility/scale_by_position.h"
#include "game/flow/node_ability.h"
#include "game/flow/node_begin_wave.h"
#include "game/flow/node_end_wave.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/node_wait_kill_all.h"
#include "game/flow/node_wait_seconds.h"
#include "game/services/bundle_purchase_object.h"

namespace Orvik::Data {

void RegisterDataKindTypes() {
    using engine::Types;
    using namespace Orvik::Purchasing;
    Types::Register<PurchaseObject>("PurchaseObject");
    Types::Register<BundlePurchaseObject, PurchaseObject>("BundlePurchaseObject");
    // The whole chain is spelled out, the direct base first and then that base's own base.
    Types::Register<StarterPackPurchaseObject, BundlePurchaseObject, PurchaseObject>(
        "StarterPackPurchaseObject");

    using namespace Orvik::RuntimeFlow;
    // RegisterDataTypes registers the same name and class, so either function alone makes the base
    // known.
    Types::Register<LevelNode>("LevelNode");
    Types::Register<NodeBeginWave, LevelNode>("NodeBeginWave");
    Types::Register<NodeEndWave, LevelNode>("NodeEndWave");
    Types::Register<NodeSpawnGroupEnemy, LevelNode>("NodeSpawnGroupEnemy");
    Types::Register<NodeWaitSeconds, LevelNode>("NodeWaitSeconds");
    Types::Register<NodeWaitKillAll, LevelNode>("NodeWaitKillAll");
    Types::Register<NodeAbility, LevelNode>("NodeAbility");

    Types::Register<Ability>("Ability");
    Types::Register<AbilityCritical, Ability>("AbilityCritical");
    Types::Register<Talent, Ability>("Talent");
    // Listing both bases lets this asset pass DB's "Talent" check for the talents table and its
    // "Ability" check for the others; AbilityCritical passes just the second.
    Types::Register<TalentSuperPowers, Talent, Ability>("TalentSuperPowers");

    Types::Register<DefaultNamespace::Continiously>("Continiously");
    Types::Register<FXTrailMeshController>("FXTrailMeshController");
    Types::Register<ScaleByPosition>("ScaleByPosition");
}

}  // namespace Orvik::Data
