#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "game/data/level_script.h"
#include "game/data/screen_space_anchor.h"

namespace Orvik::RuntimeFlow {

class Enemy;

// Spawns a group of enemies, one per frame, each at its offset beyond its screen edge (run with
// the wave runner). The three per-enemy lists have equal length.
class NodeSpawnGroupEnemy : public Orvik::Data::LevelNode {
public:
    NodeSpawnGroupEnemy() = default;
    explicit NodeSpawnGroupEnemy(Orvik::Data::WaveScript* owner) : owner(owner) {}

    // One enemy to create: its kind, whether it is hard, a name for its health bar (empty: none).
    struct EnemyEntry {
        Orvik::Data::EnemiesData::ItemID key = Orvik::Data::EnemiesData::ItemID::Fighter;
        bool isHard = false;
        std::string name;
        void Reflect(engine::Fields& f) {
            f("key", key);
            f("isHard", isHard);
            f("name", name);
        }
    };

    void Reflect(engine::Fields& f) {
        f("enemies", enemies);
        f("directions", directions);
        f("dropHeart", dropHeart);
        f("dropBerserk", dropBerserk);
        f("dropWeapon", dropWeapon);
        f("bossID", bossID);
        f("offsets", offsets);
    }

    // The owner wave's stat overrides for the enemy's kind, run inside Enemy::Setup: an overridden
    // stat takes the override's value, every stat of an overridden kind the hard-level factor on
    // a hard level, an overridden one the game-plus factor too. Nothing for a kind the wave does
    // not override.
    void Modify(Enemy& enemy);

    Orvik::Data::WaveCommand Command() const override { return command; }
    Orvik::Data::WaveScript* Owner() const override { return owner; }
    void SetOwner(Orvik::Data::WaveScript* newOwner) override { owner = newOwner; }
    engine::Routine Launch(engine::Flow& flow, Location* graph) override;
    std::string Fault(const Orvik::Data::TableEnemies* enemies) const override;

    Orvik::Data::WaveCommand command = Orvik::Data::WaveCommand::Spawn;
    Orvik::Data::WaveScript* owner = nullptr;
    std::vector<EnemyEntry> enemies;  // in spawn order
    std::vector<ScreenSpaceAnchor> directions;
    bool dropHeart = false;  // one enemy of the group, drawn at random, drops a heart
    bool dropBerserk = false;
    bool dropWeapon = false;
    // Enemies of this kind pay their coins as gold coins; None: no enemy does.
    Orvik::Data::EnemiesData::ItemID bossID = Orvik::Data::EnemiesData::ItemID::None;
    std::vector<float> offsets;  // distance beyond the screen edge
};

}  // namespace Orvik::RuntimeFlow
