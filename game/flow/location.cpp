#include "game/flow/location.h"

#include "engine/assets/instantiate.h"
#include "engine/assets/type_family.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/graph/graph_definition.h"
#include "engine/math/quaternion.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/shared_game_data.h"
#include "game/flow/booster_box.h"
#include "game/flow/spawn_character.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

::Runtime* Location::Runtime() const {
    return dynamic_cast<::Runtime*>(agent());
}

engine::Transform* Location::LevelRoot() const {
    engine::Behaviour* owner = agent();
    return owner ? owner->transform() : nullptr;
}

RuntimeFlow::Character* Location::CreateCharacter(engine::GameObject* characterTemplate,
                                                  engine::Vector3 position) {
    if (RuntimeFlow::Character* old = _character.get()) engine::DestroyImmediate(old->gameObject());
    _character = nullptr;
    if (!characterTemplate) return nullptr;
    engine::GameObject* hero = engine::Instantiate(characterTemplate, LevelRoot());
    hero->transform()->SetPosition(position);
    _character = hero->GetComponent<RuntimeFlow::Character>();
    if (RuntimeFlow::Character* character = _character.get()) character->Setup(this);
    return _character.get();
}

::World* Location::CreateWorld(engine::GameObject* worldTemplate) {
    if (::World* old = _world.get()) engine::DestroyImmediate(old->gameObject());
    _world = nullptr;
    if (!worldTemplate) return nullptr;
    _world = engine::Instantiate(worldTemplate, LevelRoot())->GetComponent<::World>();
    return _world.get();
}

ScreenSpace& Location::CreateSpace(float depth) {
    _space = ScreenSpace();
    _space.depth = depth;
    return _space;
}

BoosterBox* Location::CreateBoosterBox() {
    ::Runtime* runtime = Runtime();
    const Orvik::Data::LevelScript* level = runtime ? runtime->LevelData() : nullptr;
    if (!level || !level->IsHard) return nullptr;
    const Orvik::Data::SharedGameData& shared = *Orvik::Data::DB::Instance()->sharedGameData();
    engine::GameObject* chest = shared.boosterBox.get();
    if (!chest) {
        engine::Log::Error(
            "Location: SharedGameData.boosterBox is not set: the hard level has no booster box");
        return nullptr;
    }
    const engine::Vector3 offset = shared.boosterOffset;
    const engine::Vector3 position(SpawnCharacter::nextSpawnPoint() + offset.x, offset.y, offset.z);
    engine::GameObject* made =
        engine::Instantiate(chest, LevelRoot(), position, engine::Euler(0, shared.boosterAngle, 0));
    boosterBox = made->GetComponent<BoosterBox>();
    return boosterBox.get();
}

bool Location::IsLocationDefinition(const engine::GraphDefinition& definition) {
    // Graph types are registered with every base they are used as, so a subclass of Location
    // registered with Location among its bases is found here too.
    return engine::detail::Family<Location>::Get().Find(definition.graphTypeName()) != nullptr;
}

}  // namespace Orvik::RuntimeFlow
