#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/routine.h"
#include "game/data/ability_data.h"
#include "game/data/enemies_data.h"
#include "game/data/enemy_modificator.h"
#include "game/data/location_data.h"

namespace engine {
class Flow;
}

namespace Orvik::RuntimeFlow {
class Location;
}

namespace Orvik::Data {

class WaveScript;
class LevelScript;
class TableEnemies;

// What a level table may hold, whether imported from the sheets or written by hand: past these a
// level hangs the game.
struct LevelLimits {
    static constexpr int kMaxGroupSize = 100;  // enemies of one Spawn row
    static constexpr size_t kMaxCommandsPerWave = 500;
    static constexpr int kMaxEnemiesPerWave = 1000;
    static constexpr int kMaxWavesPerLevel = 100;
    static constexpr size_t kMaxLevels = 5000;  // in the whole table
};

enum class LevelType : int { Normal = 0, Bonus = 1, Ability = 2, Boss = 3 };
ENGINE_ENUM_NAMES(LevelType, Normal, Bonus, Ability, Boss)

// The wave commands; the level sheets' command column names them. Boss and Bonus are sheet
// keywords only: no command object is made for them.
enum class WaveCommand : int {
    BeginWave = 0,
    EndWave = 1,
    Spawn = 2,
    WaitSeconds = 3,
    WaitKillAll = 4,
    Ability = 5,
    Boss = 6,
    Bonus = 7,
};
ENGINE_ENUM_NAMES(WaveCommand, BeginWave, EndWave, Spawn, WaitSeconds, WaitKillAll, Ability, Boss, Bonus)

// One wave command. In data each names its kind ({"type": "NodeWaitSeconds", "waitSeconds": 2});
// the command and the owner follow from the kind and the wave it sits in. The wave runner starts
// each command's routine on Runtime and waits for it before the next.
class LevelNode {
public:
    virtual ~LevelNode() = default;
    virtual WaveCommand Command() const = 0;
    // The wave that holds it; set when the level table is prepared.
    virtual WaveScript* Owner() const = 0;
    virtual void SetOwner(WaveScript* owner) = 0;
    // The command's routine. `flow` is the runner's flow, which outlives the routine; `graph` is
    // the level, which may go while the routine waits (routines on Runtime outlive a graph stop).
    virtual engine::Routine Launch(engine::Flow& flow, Orvik::RuntimeFlow::Location* graph) = 0;
    // Why the level table refuses this command at load, or empty. `enemies` is the enemies table
    // when one is loaded; the kinds check what they hold.
    virtual std::string Fault(const TableEnemies* enemies) const {
        (void)enemies;
        return {};
    }
};

// The reward choice of an ability level.
class ContainerAbility {
public:
    enum class RewardType : int { Ability = 0, Money = 1 };
    ENGINE_ENUM_NAMES_FRIEND(RewardType, Ability, Money)

    // One slot of the choice.
    class Reward {
    public:
        Reward() = default;
        Reward(RewardType type, int amount, AbilityData::ItemID abilityID, int order, bool tokens)
            : type(type), amount(amount), tokens(tokens), abilityID(abilityID), order(order) {}

        void Reflect(engine::Fields& f) {
            f("type", type);
            f("amount", amount);
            f("tokens", tokens);
            f("abilityID", abilityID);
            f("order", order);
        }

        RewardType type = RewardType::Money;
        // Coins of a money slot; for the ability slot the tokens it pays when it pays tokens.
        int amount = 0;
        bool tokens = false;  // the ability slot pays `amount` tokens when no ability is given
        AbilityData::ItemID abilityID = AbilityData::ItemID::NONE;
        int order = 0;  // the slot number, one of Indexes
    };

    void Reflect(engine::Fields& f) {
        f("ability", ability);
        f("rewards", rewards);
        f("primaryAbility", primaryAbility);
        f("orderedRewards", orderedRewards);
    }

    // The slot numbers of the choice.
    static constexpr std::array<int, 3> Indexes{1, 2, 3};

    std::vector<AbilityData::ItemID> ability;  // in sheet order
    std::vector<int> rewards;                  // coins of the money slots, in sheet order
    int primaryAbility = -1;                   // index in `ability`; -1 for none
    std::vector<Reward> orderedRewards;
};

// The location whose level graph a bonus level uses.
class ContainerBonus {
public:
    void Reflect(engine::Fields& f) { f("location", location); }
    LocationData::ItemID location = LocationData::ItemID::LOCATION_1;
};

// One wave: its commands in run order and the stat overrides of the enemies it spawns.
class WaveScript {
public:
    void Reflect(engine::Fields& f) {
        f("modificators", modificators);
        f("commands", commands);
        f("isBossFight", isBossFight);
        f("boss", boss);
        f("waveIndex", waveIndex);
        f("enemiesOnLevel", enemiesOnLevel);
        f("waveReward", waveReward);
    }

    std::vector<EnemyModificator> modificators;
    std::vector<std::unique_ptr<LevelNode>> commands;
    bool isBossFight = false;
    EnemiesData::ItemID boss = EnemiesData::ItemID::None;
    int waveIndex = -1;
    int enemiesOnLevel = 0;  // enemies the wave's spawn commands create
    int waveReward = -1;     // coins; scaled by the game-plus cycle
    // The owning level; set when the level table is prepared.
    LevelScript* level = nullptr;
};

// One level of the level table.
class LevelScript {
public:
    void Reflect(engine::Fields& f) {
        f("waves", waves);
        f("type", type);
        f("abilityContainer", abilityContainer);
        f("bonusContainer", bonusContainer);
        f("levelIndex", levelIndex);
        f("endLevelReward", endLevelReward);
        f("endLevelKeysReward", endLevelKeysReward);
        f("endLevelTokensReward", endLevelTokensReward);
        f("location", location);
        f("IsHard", IsHard);
    }

    std::vector<WaveScript> waves;
    LevelType type = LevelType::Normal;
    std::unique_ptr<ContainerAbility> abilityContainer;  // Ability levels only
    std::unique_ptr<ContainerBonus> bonusContainer;      // Bonus levels only
    int levelIndex = -1;            // 0-based position in the table; shown as levelIndex + 1
    int endLevelReward = -1;        // coins for a win
    int endLevelKeysReward = -1;    // keys the enemies drop; -1 or 0 for none
    int endLevelTokensReward = -1;  // tokens the enemies drop; -1 or 0 for none
    int location = -1;              // position in the locations table's list (not for Bonus)
    bool IsHard = false;
};

}  // namespace Orvik::Data
