/*
 * Checks how an attack's damage is built from its table record, the abilities held and a random
 * roll. Small fake abilities supply round bonuses, and the fixture's records mostly use ranges of
 * equal ends, so the expected numbers can be worked out by hand. Tests that depend on the number
 * of draws or on the critical roll seed the shared random generator first and then compare its
 * state or count the criticals. The last test takes the same sums through a hero who holds the
 * abilities.
 */
#include "game/data/table_damage.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/exception.h"
#include "engine/math/random.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/i_ability_combo.h"
#include "game/abilities/i_ability_damage.h"
#include "game/abilities/talent_super_powers.h"
#include "game/combat/character.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;
using namespace Orvik::RuntimeFlow;
using Id = DamageData::ItemID;

class BonusAbility : public Ability, public IAbilityDamage {
public:
    // The first number is a percentage on top of the whole and the second a flat amount added
    // before it: 20 and 0 turn 15 into 18.
    BonusAbility(float mult, float add) : mult(mult), add(add) {}
    float DamageMult() override { return mult; }
    float DamageAdd() override { return add; }
    float mult, add;
};

// Same bonuses as BonusAbility, but derived from Talent, which is what makes the table count them
// in the base value too.
class BonusTalent : public Talent, public IAbilityDamage {
public:
    BonusTalent(float mult, float add) : mult(mult), add(add) {}
    float DamageMult() override { return mult; }
    float DamageAdd() override { return add; }
    float mult, add;
};

// A bonus for PUNCH_1 only.
class ComboAbility : public Ability, public IAbilityCombo {
public:
    float DamageMult(Id attack) override { return attack == Id::PUNCH_1 ? 50.0f : 0.0f; }
    float DamageAdd(Id attack) override { return attack == Id::PUNCH_1 ? 2.0f : 0.0f; }
};

class TableDamageTest : public AppFixture {
protected:
    TableDamageTest() {
        // Equal ends make the roll certain: 10 for a normal hit, 30 for a critical one. PUNCH_1
        // has a real range for the test that watches the draws.
        Add(Id::PUNCH_0, {10, 10}, {30, 30}, 0);
        Add(Id::PUNCH_1, {4, 8}, {20, 24}, 0);
        engine::Random::InitState(7);
    }
    DamageData& Add(Id id, engine::Vector2 damage, engine::Vector2 critical, float chance) {
        DamageData record;
        record.itemId = id;
        record.damage = damage;
        record.criticalDamage = critical;
        record.criticalChance = chance;
        table.Items().push_back(record);
        return table.Items().back();
    }
    template <class T, class... A>
    T& Give(A... args) {
        // The list owns the new ability, so the returned reference is good only until that entry
        // is removed, for example by clearing the list.
        abilities.push_back(std::make_unique<T>(args...));
        return static_cast<T&>(*abilities.back());
    }

    TableDamage table;
    TableDamage::Abilities abilities;
};

TEST_F(TableDamageTest, TalentBonusesCountInTheBaseValueAndAbilityBonusesOnlyInTheFullOne) {
    Give<BonusTalent>(0.0f, 5.0f);
    Give<BonusAbility>(20.0f, 0.0f);
    // Starts as true so that the check below proves the call writes false, instead of leaving the
    // flag alone.
    bool crit = true;
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_0, abilities, crit), 18.0f) << "(10 + 5) x 1.2";
    EXPECT_FALSE(crit);
    EXPECT_FLOAT_EQ(table.GetBaseDamage(Id::PUNCH_0, abilities), 15.0f);
    // The next roll starts afresh: no modifiers of the previous one are left.
    abilities.clear();
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_0, abilities, crit), 10.0f);
    EXPECT_TRUE(table.cachedAttack.modifiers().empty());
}

TEST_F(TableDamageTest, ZeroBonusesAddNoModifierAndComboBonusesApplyToTheirAttackOnly) {
    Give<BonusAbility>(0.0f, 0.0f);
    Give<ComboAbility>();
    bool crit = false;
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_0, abilities, crit), 10.0f);
    EXPECT_TRUE(table.cachedAttack.modifiers().empty());

    // Narrows the range of PUNCH_1 from 4 to 8 down to exactly 6, so that the combo result can be
    // compared with one number.
    table.Items()[1].damage = {6, 6};
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_1, abilities, crit), 12.0f) << "(6 + 2) x 1.5";
    // One modifier for the flat 2 and one for the 50 percent; the ability with zero bonuses adds
    // none.
    EXPECT_EQ(table.cachedAttack.modifiers().size(), 2u);
}

TEST_F(TableDamageTest, WithoutAnyCriticalChanceNoIntegerRollIsDrawn) {
    engine::Random::InitState(3);
    // Draws once by hand with the range of PUNCH_1, which gives the generator state that a single
    // damage roll must leave behind. The seed is then set again so that the real call starts from
    // the same point.
    engine::Random::Range(4.0f, 8.0f);
    const auto afterOneDraw = engine::Random::state();

    engine::Random::InitState(3);
    bool crit = true;
    float damage = table.GetFullDamage(Id::PUNCH_1, abilities, crit);
    EXPECT_FALSE(crit);
    EXPECT_GE(damage, 4.0f);
    EXPECT_LE(damage, 8.0f);
    EXPECT_EQ(engine::Random::state(), afterOneDraw) << "only the damage roll";
}

// The critical roll is an integer from 1 to 99: the top of an integer range is excluded.
TEST_F(TableDamageTest, TheCriticalRollRunsFromOneToNinetyNine) {
    struct Case {
        float chance;
        bool alwaysCrit;
        bool neverCrit;
    };
    // A hit is critical when the roll is not above the chance. So 0.5 is below the lowest roll, 1
    // is met by a roll of 1 alone, 98.5 is missed by a roll of 99 alone, and 99 covers every roll.
    const Case cases[] = {{0.5f, false, true},
                          {1.0f, false, false},
                          {98.5f, false, false},
                          {99.0f, true, false},
                          {100.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        table.Items()[0].criticalChance = c.chance;
        int crits = 0;
        const int rolls = 3000;
        for (int seed = 0; seed < rolls; ++seed) {
            // A seed per roll makes the count repeatable. With 3000 rolls even the 1 in 99
            // outcomes should turn up about 30 times, enough for the checks that some but not all
            // rolls are critical.
            engine::Random::InitState(seed);
            bool crit = false;
            float damage = table.GetFullDamage(Id::PUNCH_0, abilities, crit);
            // The critical range takes the place of the normal one and is not added to it: 30, not
            // 40.
            EXPECT_FLOAT_EQ(damage, crit ? 30.0f : 10.0f);
            crits += crit;
        }
        if (c.alwaysCrit) {
            EXPECT_EQ(crits, rolls);
        } else if (c.neverCrit) {
            EXPECT_EQ(crits, 0);
        } else {
            EXPECT_GT(crits, 0);
            EXPECT_LT(crits, rolls);
        }
    }
}

TEST_F(TableDamageTest, CriticalAbilitiesAddTheChanceAndThePercentOfTheirLevel) {
    auto& critical = Give<AbilityCritical>();
    // Each step holds a chance and then a percent. The record's own chance is 0, so level 1 can't
    // be critical and level 2, with 100, must be.
    critical.progression = {{0, 10}, {100, 25}};
    bool crit = true;
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_0, abilities, crit), 11.0f) << "level 1: 10 x 1.1";
    EXPECT_FALSE(crit);
    critical.SetLevel(2);
    EXPECT_FLOAT_EQ(table.GetFullDamage(Id::PUNCH_0, abilities, crit), 37.5f) << "level 2: 30 x 1.25";
    EXPECT_TRUE(crit);
}

TEST_F(TableDamageTest, AnAttackWithoutARecordFailsBeforeAnyRoll) {
    // The state is taken before the calls and compared after them, which shows that the failed
    // lookup comes ahead of the damage roll.
    const auto before = engine::Random::state();
    bool crit = false;
    EXPECT_THROW(table.GetFullDamage(Id::TOSS, abilities, crit), engine::Exception);
    EXPECT_THROW(table.GetBaseDamage(Id::TOSS, abilities), engine::Exception);
    EXPECT_EQ(engine::Random::state(), before);
}

TEST_F(TableDamageTest, SpecialDamageUsesTheSuperpowerTalentOnlyWhenTheHeroHoldsIt) {
    auto* hero = MakeObject("hero")->AddComponent<Character>();
    hero->Abilities().push_back(std::make_unique<BonusTalent>(0.0f, 5.0f));
    // Without the superpower talent the factor is 1, so the special damage is just the base value
    // of 10 + 5.
    EXPECT_FLOAT_EQ(table.GetSpecialDamage(Id::PUNCH_0, *hero), 15.0f);
    EXPECT_FLOAT_EQ(table.GetSuperPowerMultiplier(*hero), 1.0f);

    auto talent = std::make_unique<TalentSuperPowers>();
    // The modifier is a percentage, so 40 gives a factor of 1.4. It is set before the move, after
    // which this pointer is empty.
    talent->modifier = 40;
    hero->Abilities().push_back(std::move(talent));
    EXPECT_FLOAT_EQ(table.GetSpecialDamage(Id::PUNCH_0, *hero), 21.0f) << "15 x 1.4";
    EXPECT_FLOAT_EQ(table.GetSuperPowerMultiplier(*hero), 1.4f);
}

}  // namespace
