/*
 * Checks the arithmetic that carries the game past its edited content. TableProgression turns a
 * count of completed levels into a level script and a cycle number, and TableGamePlus scales
 * rewards, enemy stats and talents from the cycle or from the levels beyond the edited ones. The
 * talent lookups also take the TableTalents, whose records tell where the edited levels end. The
 * tables are built in memory, so the figures do not depend on the shipped assets.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/exception.h"
#include "game/data/table_game_plus.h"
#include "game/data/table_progression.h"
#include "game/data/table_talents.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;
using Steps = TableGamePlus::MultiplierAndStep;

class LevelTableTest : public AppFixture {};

// With 50 levels, completion 123 gives 123 - 2 x 50 = 23. Negative counts do not wrap from the
// end: -5 gives script 0, not 45.
TEST_F(LevelTableTest, GetLevelWrapsAroundAndNegativesGiveTheFirstScript) {
    TableProgression table;
    table.levels.resize(50);
    for (int i = 0; i < 50; ++i) table.levels[i].levelIndex = i;
    const std::pair<int, int> cases[] = {{0, 0}, {49, 49}, {50, 0}, {123, 23}, {-5, 0}, {-50, 0}, {-51, 0}};
    for (auto [completion, script] : cases)
        EXPECT_EQ(table.GetLevel(completion).levelIndex, script) << completion;
}

// A whole division by the number of levels: with 10 of them, 9 is still cycle 0, 10 starts cycle 1
// and 25 gives 2.
TEST_F(LevelTableTest, TheGamePlusCycleIsTheNumberOfCompletedPasses) {
    TableProgression table;
    table.levels.resize(10);
    const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {25, 2}, {-5, 0}};
    for (auto [completion, cycle] : cases) EXPECT_EQ(table.GamePlus(completion), cycle) << completion;
}

TEST_F(LevelTableTest, AnEmptyLevelTableFailsClearlyInsteadOfDividingByZero) {
    TableProgression table;
    EXPECT_THROW(table.GetLevel(3), engine::Exception);
    EXPECT_THROW(table.GamePlus(3), engine::Exception);
}

// The factor is the first number plus the step for each cycle after the first. Cycle 3 with {1,
// 0.2} gives 100 x (1 + 2 x 0.2) = 140. As callers truncate, a result just under 140 would show up
// here as 139.
TEST(GamePlusTest, RewardsGrowByTheStepPerCycleAndCallersTruncate) {
    struct Case {
        Steps steps;
        float base;
        int cycle;
        int truncated;
    };
    const Case cases[] = {{{1, 0.2f}, 100, 1, 100},
                          {{1, 0.2f}, 100, 2, 120},
                          {{1, 0.2f}, 100, 3, 140},
                          {{1.5f, 0.25f}, 7, 2, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.steps.CalculateValue(c.base, c.cycle)), c.truncated)
            << c.base << " " << c.cycle;
    // The table itself keeps the fraction: 7 x (1.5 + 0.25) = 12.25.
    EXPECT_FLOAT_EQ((Steps{1.5f, 0.25f}.CalculateValue(7, 2)), 12.25f);
}

class GamePlusTableTest : public AppFixture {
protected:
    // Two Ninja entries for one location show which one a lookup uses. The attack speed record has
    // 10 values but 12 prices, and the expected values below come out only when extra levels are
    // counted from 10.
    GamePlusTableTest() {
        LocationGamePlus docks;
        docks.id = LocationData::ItemID::LOCATION_2;
        docks.enemyModificator.push_back({EnemiesData::ItemID::Ninja, {{ParametrType::Health, 1.2f, 0.1f}}});
        docks.enemyModificator.push_back({EnemiesData::ItemID::Ninja, {{ParametrType::Damage, 9, 9}}});
        gamePlus.Items().push_back(docks);

        TalentData power;
        power.itemId = TalentData::ItemID::DAMAGE;
        power.progression.resize(60);
        power.upgradePrices.resize(60);
        talents.Items().push_back(power);
        TalentData speed;
        speed.itemId = TalentData::ItemID::ATTACK_SPEED;
        speed.progression.resize(10);
        speed.upgradePrices.resize(12);
        talents.Items().push_back(speed);

        TableGamePlus::Talent steped;
        steped.id = TalentData::ItemID::DAMAGE;
        steped.cost = {1.25f, 0.5f};
        steped.steped = {2, 1};
        gamePlus.talents.push_back(steped);
        TableGamePlus::Talent liniar;
        liniar.id = TalentData::ItemID::ATTACK_SPEED;
        liniar.typeProgression = TableGamePlus::Talent::Type::Liniar;
        liniar.maxAdditiveLevel = 4;
        liniar.maxValue = 2;
        gamePlus.talents.push_back(liniar);
    }

    TableGamePlus gamePlus;
    TableTalents talents;
};

TEST_F(GamePlusTableTest, EnemyFactorsGrowPerCycleAndTheFirstMatchingEntryWins) {
    // Starts at -1 so that the 0 written by a failed lookup can be told from a value left
    // untouched.
    float value = -1;
    EXPECT_TRUE(gamePlus.GetEnemyModify(LocationData::ItemID::LOCATION_2, EnemiesData::ItemID::Ninja,
                                        ParametrType::Health, 1, value));
    EXPECT_FLOAT_EQ(value, 1.2f);
    EXPECT_TRUE(gamePlus.GetEnemyModify(LocationData::ItemID::LOCATION_2, EnemiesData::ItemID::Ninja,
                                        ParametrType::Health, 2, value));
    // Cycle 2 adds the step once: 1.2 + 0.1.
    EXPECT_FLOAT_EQ(value, 1.3f);
    // The first Ninja entry has no Damage stat: the second entry is never reached.
    EXPECT_FALSE(gamePlus.GetEnemyModify(LocationData::ItemID::LOCATION_2, EnemiesData::ItemID::Ninja,
                                         ParametrType::Damage, 1, value));
    EXPECT_FLOAT_EQ(value, 0);
    value = -1;
    EXPECT_FALSE(gamePlus.GetEnemyModify(LocationData::ItemID::LOCATION_1, EnemiesData::ItemID::Ninja,
                                         ParametrType::Health, 1, value));
    EXPECT_FLOAT_EQ(value, 0);
}

// An extra level costs lastCost x (1.25 + 0.5 x (g - 1)). Level 60 gives 12.5, rounded to 12;
// level 61 gives 17.5, rounded to 18, and from a last cost of 9 gives 15.75, rounded to 16.
TEST_F(GamePlusTableTest, TalentCostsStartPastTheEditedLevelsAndRoundHalfToEven) {
    using T = TalentData::ItemID;
    struct Case {
        int level;
        float lastCost;
        bool extra;
        int cost;
    };
    // 60 edited levels: 59 is still edited, 60 the first extra level (g = 1), 61 the second.
    const Case cases[] = {{59, 10, false, 10}, {60, 10, true, 12}, {61, 10, true, 18}, {61, 9, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        int cost = -1;
        EXPECT_EQ(gamePlus.GetTalentCost(talents, T::DAMAGE, c.lastCost, c.level, cost), c.extra);
        EXPECT_EQ(cost, c.cost);
    }
    int cost = -1;
    // Without an entry the last cost is truncated, not rounded: 33.7 becomes 33.
    EXPECT_FALSE(gamePlus.GetTalentCost(talents, T::HEALTH, 33.7f, 99, cost)) << "no entry";
    EXPECT_EQ(cost, 33);
}

// The step is 0, so the factor stands alone. Rounding halves up would give 13 and 14, rounding
// them down 12 and 13; only half to even gives 12 and 14.
TEST_F(GamePlusTableTest, TalentCostsRoundAnExactHalfToTheEvenNeighbour) {
    int cost = 0;
    gamePlus.talents[0].cost = {1.25f, 0};
    EXPECT_TRUE(gamePlus.GetTalentCost(talents, TalentData::ItemID::DAMAGE, 10, 60, cost));
    EXPECT_EQ(cost, 12) << "12.5";
    gamePlus.talents[0].cost = {1.5f, 0};
    EXPECT_TRUE(gamePlus.GetTalentCost(talents, TalentData::ItemID::DAMAGE, 9, 60, cost));
    EXPECT_EQ(cost, 14) << "13.5";
}

TEST_F(GamePlusTableTest, TalentValuesAndLevelLimitsFollowTheEntrysProgression) {
    using T = TalentData::ItemID;
    float value = 0;
    EXPECT_FALSE(gamePlus.GetTalentValue(talents, T::DAMAGE, 5, 60, 59, value));
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(gamePlus.GetTalentValue(talents, T::DAMAGE, 5, 60, 61, value));
    EXPECT_FLOAT_EQ(value, 15) << "(2 + 1) x 5";

    // Liniar: g = level - 10 + 1; the value moves toward maxValue only once g passes maxLevel.
    const std::pair<int, float> liniar[] = {{19, 1}, {20, 1.25f}, {21, 1.5f}, {23, 2}, {40, 2}};
    for (auto [level, expected] : liniar) {
        EXPECT_TRUE(gamePlus.GetTalentValue(talents, T::ATTACK_SPEED, 1, 10, level, value)) << level;
        EXPECT_FLOAT_EQ(value, expected) << level;
    }
    // With 0 additive levels the share of the way would be a division by zero; the base value has
    // to come back instead.
    gamePlus.talents[1].maxAdditiveLevel = 0;
    EXPECT_TRUE(gamePlus.GetTalentValue(talents, T::ATTACK_SPEED, 1, 10, 40, value));
    EXPECT_FLOAT_EQ(value, 1) << "no extra levels to move over";

    // Without an entry the given limit stands, a stepped entry lifts it altogether, and a Liniar
    // entry adds its maxAdditiveLevel: 10 + 0, then 10 + 4.
    EXPECT_EQ(gamePlus.GetTalentMaxLevel(T::HEALTH, 20), 20);
    EXPECT_EQ(gamePlus.GetTalentMaxLevel(T::DAMAGE, 20), std::numeric_limits<int>::max());
    EXPECT_EQ(gamePlus.GetTalentMaxLevel(T::ATTACK_SPEED, 10), 10);
    gamePlus.talents[1].maxAdditiveLevel = 4;
    EXPECT_EQ(gamePlus.GetTalentMaxLevel(T::ATTACK_SPEED, 10), 14);
}

// Removes the DAMAGE record while its game-plus entry stays. A missing entry is an ordinary false,
// but an entry without its talent record is an error.
TEST_F(GamePlusTableTest, AnEntryWhoseTalentHasNoRecordFailsTheLookup) {
    talents.Items().erase(talents.Items().begin());
    int cost = 0;
    EXPECT_THROW(gamePlus.GetTalentCost(talents, TalentData::ItemID::DAMAGE, 10, 60, cost),
                 engine::Exception);
}

}  // namespace
