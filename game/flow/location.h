#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/graph/graph.h"
#include "engine/math/vector.h"
#include "game/data/enemies_data.h"
#include "game/flow/enemy_container.h"
#include "game/flow/screen_space.h"

class BoosterBox;
class Runtime;
class World;

namespace engine {
class GraphDefinition;
class Transform;
}  // namespace engine

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;
class NodeSpawnGroupEnemy;

// The level graph: one instance runs per load of the game scene, with Runtime as its agent.
// Besides being the graph it owns the level's live objects: the hero, the enemies, the street,
// the screen-edge space, the enemy templates and the booster box. A scene reload discards the
// instance with the rest of the level. Typed events (ExecuteEvent<CharacterDeath>) come from the
// engine's graph.
class Location : public engine::Graph {
public:
    // The graph's agent when it is a Runtime, else null.
    ::Runtime* Runtime() const;

    RuntimeFlow::Character* Character() const { return _character.get(); }
    // Every enemy made in this level; entries whose object was destroyed read null, so readers
    // skip them.
    const std::vector<engine::Ref<Enemy>>& Enemies() const { return _enemies; }
    std::vector<engine::Ref<Enemy>>& Enemies() { return _enemies; }
    ::World* World() const { return _world.get(); }
    ScreenSpace& Space() { return _space; }
    const ScreenSpace& Space() const { return _space; }
    std::vector<EnemyContainer>& EnemyContainers() { return _enemyContainers; }
    void SetEnemyContainers(std::vector<EnemyContainer> containers) {
        _enemyContainers = std::move(containers);
    }
    bool IsWaveActive() const { return isWaveActive; }
    void SetIsWaveActive(bool active) { isWaveActive = active; }

    // The hero from its template at `position`, under the Runtime's transform, bound to this
    // level. A previous hero's object goes at once, before the new one is made. Null when the
    // template carries no Character.
    RuntimeFlow::Character* CreateCharacter(engine::GameObject* characterTemplate, engine::Vector3 position);
    // The street from its template under the Runtime's transform; a previous street goes at once.
    // Null when the template carries no World.
    ::World* CreateWorld(engine::GameObject* worldTemplate);
    // A fresh screen space of that depth in place of the current one.
    ScreenSpace& CreateSpace(float depth);
    // On a hard level only: the shared booster chest beside the next spawn point, kept in
    // boosterBox. Null on other levels (boosterBox unchanged), and null with an error when the
    // shared data sets no chest.
    BoosterBox* CreateBoosterBox();

    // An enemy of that kind from its template, under the Runtime's transform at `point.x`, the
    // ground height there plus `point.y`, and `point.z`; listed in Enemies() and set up with the
    // template's layer (or `layerOverride` when it is 0 or more) and `modificator` (null for a
    // cut-scene's enemy). A template without an Enemy gets one. It may carry one of the level's key
    // and token drops, which fall on the level's last enemies but one unless an earlier play of
    // the level received them already. Records the kind as met. Null when the level has no
    // template for the kind; throws, with the load's message, when the kind's template is broken.
    Enemy* CreateEnemy(Orvik::Data::EnemiesData::ItemID key, engine::Vector3 point, int layerOverride,
                       NodeSpawnGroupEnemy* modificator, bool isHard, const std::string& selfName);

    // Whether a graph definition (a location record's asset) makes Location graphs.
    static bool IsLocationDefinition(const engine::GraphDefinition& definition);

    bool isWaveActive = false;
    bool isBonus = false;
    bool isHard = false;
    int droppedCount = 0;
    engine::Ref<BoosterBox> boosterBox;
    int enemyCounter = 0;

private:
    // Where the level's objects are made: the Runtime's transform (the agent's), else the scene root.
    engine::Transform* LevelRoot() const;

    engine::Ref<RuntimeFlow::Character> _character;
    std::vector<engine::Ref<Enemy>> _enemies;
    engine::Ref<::World> _world;
    ScreenSpace _space;
    std::vector<EnemyContainer> _enemyContainers;
};

}  // namespace Orvik::RuntimeFlow
