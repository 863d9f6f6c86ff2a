#pragma once

#include <vector>

#include "engine/core/enum_names.h"
#include "game/data/enemy_modificator.h"
#include "game/data/location_data.h"
#include "game/data/table.h"
#include "game/data/talent_data.h"

namespace Orvik::Data {

class TableTalents;

// The enemy stat factors of one location on later passes.
class LocationGamePlus {
public:
    void Reflect(engine::Fields& f) {
        f("id", id);
        f("enemyModificator", enemyModificator);
    }
    LocationData::ItemID Key() const { return id; }

    LocationData::ItemID id = LocationData::ItemID::LOCATION_1;
    std::vector<EnemyModificator> enemyModificator;
};

// How the game grows on later passes of the level list. Every rule applies from game-plus cycle
// (or talent game-plus level) 1 on; callers check that and keep the plain value otherwise.
class TableGamePlus : public Table<LocationData::ItemID, LocationGamePlus> {
public:
    struct MultiplierAndStep {
        float multiplier = 1;
        float step = 0.2f;
        void Reflect(engine::Fields& f) {
            f("multiplier", multiplier);
            f("step", step);
        }
        // (multiplier + step * (level - 1)) * value; callers truncate it to a whole number.
        float CalculateValue(float value, int level) const {
            return (multiplier + step * (level - 1)) * value;
        }
    };

    // A talent's extra levels beyond its edited ones.
    struct Talent {
        enum class Type : int { Steped = 0, Liniar = 1 };
        ENGINE_ENUM_NAMES_FRIEND(Type, Steped, Liniar)

        void Reflect(engine::Fields& f) {
            f("id", id);
            f("cost", cost);
            f("typeProgression", typeProgression);
            f("steped", steped);
            f("maxAdditiveLevel", maxAdditiveLevel);
            f("maxValue", maxValue);
        }

        bool ShowSteped() const { return typeProgression == Type::Steped; }
        bool ShowLiniar() const { return typeProgression == Type::Liniar; }

        // The value on game-plus level `level`. Steped: steped applied to `value`. Liniar: from
        // `value` toward maxValue over maxAdditiveLevel levels past maxLevel.
        float CalculateValue(float value, int maxLevel, int level) const;
        // Steped: no upper level (the largest int); Liniar: maxLevel + maxAdditiveLevel.
        int CalculateMaxLevel(int maxLevel) const;
        // Editor forms.
        int CalculateCost(float value, int level) const;
        static float CalculateProgression(float value, float step, int level) {
            return (level - 1) * step + value;
        }

        TalentData::ItemID id = TalentData::ItemID::ATTACK_SPEED;
        MultiplierAndStep cost;
        Type typeProgression = Type::Steped;
        MultiplierAndStep steped;
        int maxAdditiveLevel = 0;
        float maxValue = 0;
    };

    void Reflect(engine::Fields& f) {
        Table::Reflect(f);
        f("waveCoinsReward", waveCoinsReward);
        f("winCoinsReward", winCoinsReward);
        f("abilityCoinsReward", abilityCoinsReward);
        f("arkadeTokensReward", arkadeTokensReward);
        f("talents", talents);
    }

    // The factor of an enemy stat in a location on a cycle: value + step * (cycle - 1). False,
    // with value 0, when the location, the kind or the stat has no entry (first match wins).
    bool GetEnemyModify(LocationData::ItemID location, EnemiesData::ItemID enemy, ParametrType parametr,
                        int levelProgresion, float& value) const;
    // The talent's level limit with its extra levels; maxLevel is its edited level count.
    int GetTalentMaxLevel(TalentData::ItemID id, int maxLevel) const;
    // The price of the next upgrade on an extra level: (multiplier + step * (g - 1)) * lastCost
    // rounded half to even, g the talent's game-plus level. False (cost = lastCost truncated)
    // without an entry or below the extra levels. Throws for an entry whose talent has no record
    // in the current talents table (DB.talents), or in the one given.
    bool GetTalentCost(TalentData::ItemID id, float lastCost, int currentLevel, int& cost) const;
    bool GetTalentCost(TableTalents& talents, TalentData::ItemID id, float lastCost, int currentLevel,
                       int& cost) const;
    // The talent's value on an extra level; false (value = lastValue) as for the cost.
    bool GetTalentValue(TalentData::ItemID id, float lastValue, int maxLevel, int currentLevel,
                        float& value) const;
    bool GetTalentValue(TableTalents& talents, TalentData::ItemID id, float lastValue, int maxLevel,
                        int currentLevel, float& value) const;

    MultiplierAndStep waveCoinsReward;
    MultiplierAndStep winCoinsReward;
    MultiplierAndStep abilityCoinsReward;
    MultiplierAndStep arkadeTokensReward;
    std::vector<Talent> talents;

    // Whether the talent has extra levels here.
    bool HasTalent(TalentData::ItemID id) const { return FindTalent(id) != nullptr; }

private:
    const Talent* FindTalent(TalentData::ItemID id) const;
};

}  // namespace Orvik::Data
