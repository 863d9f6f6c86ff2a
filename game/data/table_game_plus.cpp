/*
 * Scales enemy stats and talents once play goes beyond the edited content. Lookups in the location
 * and talent lists are linear, and the first match decides. The talent queries come in pairs: the
 * short form fetches the talents table from DB and forwards to the form that takes it, which turns
 * the current level into a game-plus level and applies the talent's own formula. When a query
 * returns, its output parameter has been written, whether the answer is true or false.
 */
#include "game/data/table_game_plus.h"

#include <cmath>
#include <limits>

#include "engine/math/scalar.h"
#include "game/data/db.h"
#include "game/data/table_talents.h"

namespace Orvik::Data {

float TableGamePlus::Talent::CalculateValue(float value, int maxLevel, int level) const {
    if (typeProgression == Type::Steped) return steped.CalculateValue(value, level);
    // No extra levels: nothing to move over (and no division by zero).
    if (maxAdditiveLevel <= 0) return value;
    // Both operands are cast so the fraction survives: a difference of 1 over 4 levels gives 0.25,
    // where int division would give 0.
    float t = static_cast<float>(level - maxLevel) / static_cast<float>(maxAdditiveLevel);
    return engine::Lerp(value, maxValue, t);
}

int TableGamePlus::Talent::CalculateMaxLevel(int maxLevel) const {
    if (typeProgression == Type::Liniar) return maxLevel + maxAdditiveLevel;
    // This is already the largest int, so adding anything to the result would overflow.
    return std::numeric_limits<int>::max();
}

int TableGamePlus::Talent::CalculateCost(float value, int level) const {
    // Rounds up, whereas GetTalentCost rounds to nearest: a price of 10.25 becomes 11 here and 10
    // there.
    return static_cast<int>(std::ceil(cost.CalculateValue(value, level)));
}

bool TableGamePlus::GetEnemyModify(LocationData::ItemID location, EnemiesData::ItemID enemy,
                                   ParametrType parametr, int levelProgresion, float& value) const {
    value = 0;
    for (const LocationGamePlus& record : items) {
        if (record.id != location) continue;
        for (const EnemyModificator& entry : record.enemyModificator) {
            if (entry.enemy != enemy) continue;
            for (const ParametrModificator& stat : entry.parametrModificators) {
                if (stat.parametr != parametr) continue;
                // Cycle 1 gives the plain value. With value 1.5 and step 0.25, cycle 3 gives 1.5 +
                // 0.25 * 2 = 2.
                value = stat.value + stat.step * static_cast<float>(levelProgresion - 1);
                return true;
            }
            // The first entry for the enemy settles the answer, so a second entry for the same
            // enemy is not searched even if only that one holds the stat.
            return false;
        }
        return false;
    }
    return false;
}

int TableGamePlus::GetTalentMaxLevel(TalentData::ItemID id, int maxLevel) const {
    const Talent* talent = FindTalent(id);
    return talent ? talent->CalculateMaxLevel(maxLevel) : maxLevel;
}

bool TableGamePlus::GetTalentCost(TalentData::ItemID id, float lastCost, int currentLevel, int& cost) const {
    // Tested before DB is touched, so a talent without an entry here needs no talents table at
    // all.
    if (!FindTalent(id)) {
        cost = static_cast<int>(lastCost);
        return false;
    }
    return GetTalentCost(*DB::Instance()->talents(), id, lastCost, currentLevel, cost);
}

bool TableGamePlus::GetTalentCost(TableTalents& talents, TalentData::ItemID id, float lastCost,
                                  int currentLevel, int& cost) const {
    cost = static_cast<int>(lastCost);
    const Talent* talent = FindTalent(id);
    if (!talent) return false;
    int g = talents.GetItem(id).GetGamePlusLevel(currentLevel);
    if (g <= 0) return false;
    // Half to even, as the default rounding mode does.
    cost = static_cast<int>(std::nearbyint(talent->cost.CalculateValue(lastCost, g)));
    return true;
}

bool TableGamePlus::GetTalentValue(TalentData::ItemID id, float lastValue, int maxLevel, int currentLevel,
                                   float& value) const {
    if (!FindTalent(id)) {
        value = lastValue;
        return false;
    }
    return GetTalentValue(*DB::Instance()->talents(), id, lastValue, maxLevel, currentLevel, value);
}

bool TableGamePlus::GetTalentValue(TableTalents& talents, TalentData::ItemID id, float lastValue,
                                   int maxLevel, int currentLevel, float& value) const {
    value = lastValue;
    const Talent* talent = FindTalent(id);
    if (!talent) return false;
    int g = talents.GetItem(id).GetGamePlusLevel(currentLevel);
    if (g <= 0) return false;
    value = talent->CalculateValue(lastValue, maxLevel, g);
    return true;
}

// The pointer refers to an element of `talents`, so it must not be kept across a change to that
// vector.
const TableGamePlus::Talent* TableGamePlus::FindTalent(TalentData::ItemID id) const {
    for (const Talent& talent : talents)
        if (talent.id == id) return &talent;
    return nullptr;
}

}  // namespace Orvik::Data
