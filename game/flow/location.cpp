/*
 * Makes a level's live objects from templates under the agent's transform and keeps references to
 * them. A new hero or street replaces the previous one, while enemies gather in one list.
 * CreateEnemy leans on earlier steps: without the kind's template set it returns null, and without
 * a street the ground height counts as 0. Key and token drops are placed through enemyCounter and
 * droppedCount, which live on the level, so each enemy's draw depends on the enemies made before
 * it.
 */
#include "game/flow/location.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/assets/type_family.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/graph/graph_definition.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_progression.h"
#include "game/enemies/enemy.h"
#include "game/flow/booster_box.h"
#include "game/flow/spawn_character.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"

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
    // Cleared before the template check, so a null template leaves the level with no hero instead
    // of a reference to the destroyed one.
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
    // Puts every field back to its default before the depth is set. The member itself stays in
    // place, so references taken from Space() see the new values.
    _space = ScreenSpace();
    _space.depth = depth;
    return _space;
}

BoosterBox* Location::CreateBoosterBox() {
    ::Runtime* runtime = Runtime();
    const Orvik::Data::LevelScript* level = runtime ? runtime->LevelData() : nullptr;
    // A missing Runtime or level record ends here like an ordinary level, without an error.
    if (!level || !level->IsHard) return nullptr;
    const Orvik::Data::SharedGameData& shared = *Orvik::Data::DB::Instance()->sharedGameData();
    engine::GameObject* chest = shared.boosterBox.get();
    if (!chest) {
        engine::Log::Error(
            "Location: SharedGameData.boosterBox is not set: the hard level has no booster box");
        return nullptr;
    }
    const engine::Vector3 offset = shared.boosterOffset;
    // Only x follows the spawn point; y and z are the offset's own. With the next spawn at 12 and
    // an offset of (2, 0, 1), the chest stands at (14, 0, 1).
    const engine::Vector3 position(SpawnCharacter::nextSpawnPoint() + offset.x, offset.y, offset.z);
    engine::GameObject* made =
        engine::Instantiate(chest, LevelRoot(), position, engine::Euler(0, shared.boosterAngle, 0));
    boosterBox = made->GetComponent<BoosterBox>();
    return boosterBox.get();
}

namespace {

// Decides whether the enemy about to be made (enemyCounter before it) carries a key and token
// drop, and books it.
void AssignLevelDrop(Location& level, Enemy& enemy) {
    auto& progression = *Orvik::Data::DB::Instance()->progression();
    Inventory& inventory = *Inventory::Instance();
    const int completed = inventory.completion.Value().level;
    const Orvik::Data::LevelScript& saved = progression.GetLevel(completed);
    const int keys = saved.endLevelKeysReward;
    const int tokens = saved.endLevelTokensReward;
    // One enemy can carry both kinds, so the larger reward sets the number of carriers: 3 keys and
    // 2 tokens give 3.
    const int rewards = std::max(keys, tokens);
    if (level.droppedCount >= rewards) return;
    for (const auto& received : inventory.laboratoryStatus.Value().receivedDropOnLvls) {
        if (received.level != completed) continue;
        // Drops received on an earlier play of this level count as placed.
        if (level.droppedCount < received.count) level.droppedCount = received.count;
        if (received.count >= keys && received.count >= tokens) return;
        break;
    }
    const ::Runtime* runtime = level.Runtime();
    int enemies = 0;
    for (const auto& wave : progression.GetLevel(runtime ? runtime->CurrentLevel : completed).waves)
        enemies += wave.enemiesOnLevel;
    // A range that is empty or reversed counts as a single value: this enemy carries a drop, so
    // the level's drops still fall when it counts fewer enemies than it should.
    const int top = enemies + level.droppedCount - rewards;
    // Enemies count from 0. With 10 enemies, 2 rewards and nothing dropped yet, top is 8, so enemy
    // 8 carries the first drop at the latest. That drop moves top to 9, so enemy 9 takes the
    // second if it is still due.
    const int r =
        top > level.enemyCounter ? engine::Random::Range(level.enemyCounter, top) : level.enemyCounter;
    if (r != level.enemyCounter) return;
    enemy.IsDropTokens = tokens > 0;
    enemy.IsDropKeys = keys > 0;
    level.droppedCount += 1;
}

}  // namespace

Enemy* Location::CreateEnemy(Orvik::Data::EnemiesData::ItemID key, engine::Vector3 point, int layerOverride,
                             NodeSpawnGroupEnemy* modificator, bool isHard, const std::string& selfName) {
    const EnemyContainer* container = nullptr;
    for (const EnemyContainer& candidate : _enemyContainers)
        if (candidate.key == key) {
            container = &candidate;
            break;
        }
    engine::GameObject* enemyTemplate = container ? container->Template.get() : nullptr;
    // Leaving here keeps a kind that can't be made out of the met list and enemyCounter unchanged.
    if (!enemyTemplate) return nullptr;

    Inventory& inventory = *Inventory::Instance();
    auto& met = inventory.openedEnemies.Value();
    // Saves only at the first meeting; later spawns of the kind skip the write.
    if (std::find(met.begin(), met.end(), key) == met.end()) {
        met.push_back(key);
        inventory.openedEnemies.Save();
    }

    // No span at a span's left bound: ground level there.
    float ground = 0;
    if (::World* world = _world.get())
        if (auto domain = world->GetVerticalDomain(point.x)) ground = domain->height;
    engine::GameObject* made = engine::Instantiate(enemyTemplate, LevelRoot());
    // With ground at 1.5 and point.y at 0.5 the enemy stands at 2. Without a street or a span,
    // point.y is the whole height.
    made->transform()->SetPosition(engine::Vector3(point.x, ground + point.y, point.z));
    Enemy* enemy = made->GetComponent<Enemy>();
    if (!enemy) enemy = made->AddComponent<Enemy>();

    if (!selfName.empty()) enemy->selfName = selfName;
    enemy->IsHard = isHard;
    enemy->OnGround = true;
    // Has to run before enemyCounter goes up, because the counter is this enemy's index in the
    // draw. The drop flags are thereby also set before Setup runs.
    AssignLevelDrop(*this, *enemy);
    _enemies.push_back(enemy);
    // 0 is a real layer, so the test is for 0 or more. The -1 that LayersOverride::GetLayer gives
    // for a kind without an entry falls back to the container's layer.
    enemy->Setup(this, container->key, layerOverride >= 0 ? layerOverride : container->layer, modificator);
    enemyCounter += 1;
    return enemy;
}

// Answers from the definition's type name alone, so no graph has to be made.
bool Location::IsLocationDefinition(const engine::GraphDefinition& definition) {
    // Graph types are registered with every base they are used as, so a subclass of Location
    // registered with Location among its bases is found here too.
    return engine::detail::Family<Location>::Get().Find(definition.graphTypeName()) != nullptr;
}

}  // namespace Orvik::RuntimeFlow
