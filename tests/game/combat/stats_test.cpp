/*
 * Checks the arithmetic of a stat built from a base value and a list of modifiers, and of a health
 * value that adds a current amount on top. The Parametr tests add, replace and remove modifiers,
 * then compare the full value with the one limited to lasting sources. The Health tests bring an
 * object to a known maximum and current amount, apply one change and look at both numbers. No
 * state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/health.h"
#include "game/data/parametr.h"

namespace {

// The base is 100 when none is given. The sum is (100 + 20) * (1 + 0.5 + 0.5) = 240; percentages
// that compounded would give 120 * 1.5 * 1.5 = 270.
TEST(ParametrTest, AdditiveModifiersFirstThenPercentagesThatAddUpWithoutCompounding) {
    Parametr damage(ParametrType::Damage);
    damage.AddModifier(20, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    damage.AddModifier(50, ModifierType::MULTIPLICATIVE, ModifierSource::ABILITY);
    damage.AddModifier(50, ModifierType::MULTIPLICATIVE, ModifierSource::ABILITY);
    EXPECT_FLOAT_EQ(damage.Value(), 240.0f);
    // A type outside the two takes no part.
    damage.AddModifier(1000, static_cast<ModifierType>(7), ModifierSource::ABILITY);
    EXPECT_FLOAT_EQ(damage.Value(), 240.0f);
}

// The ability's 10 is left out of the base value: (100 + 10) * 1.1 = 121 against 100 * 1.1 = 110.
// Of the two later fives only the equipment one counts there: 120 * 1.1 = 132 against 105 * 1.1 =
// 115.5.
TEST(ParametrTest, BaseValueCountsOnlyBaseEquipmentAndTalentModifiers) {
    Parametr stat(ParametrType::Speed);
    stat.AddModifier(10, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    stat.AddModifier(10, ModifierType::MULTIPLICATIVE, ModifierSource::TALENT);
    EXPECT_FLOAT_EQ(stat.Value(), 121.0f);
    EXPECT_FLOAT_EQ(stat.BaseValue(), 110.0f);
    stat.AddModifier(5, ModifierType::ADDITIVE, ModifierSource::UNKNOWN);
    stat.AddModifier(5, ModifierType::ADDITIVE, ModifierSource::EQUIPMENT);
    EXPECT_FLOAT_EQ(stat.Value(), 132.0f);
    EXPECT_FLOAT_EQ(stat.BaseValue(), 115.5f);
}

TEST(ParametrTest, ChangeDropsEveryModifierAndCallsTheActionWithTheNewValueInPlace) {
    Parametr scale(ParametrType::Scale, 1);
    auto mod = scale.AddModifier(1, ModifierType::ADDITIVE, ModifierSource::TALENT);
    scale.AddModifier(50, ModifierType::MULTIPLICATIVE, ModifierSource::BASE);
    float seen = -1;
    // The action must run after the modifiers are dropped. With the new base of 3 and both still
    // listed it would see (3 + 1) * 1.5 = 6.
    scale.action = [&] { seen = scale.Value(); };
    scale.Change(3);
    EXPECT_FLOAT_EQ(seen, 3.0f);
    EXPECT_TRUE(scale.modifiers().empty());
    scale.AddModifier(1, ModifierType::ADDITIVE, ModifierSource::TALENT);
    scale.RemoveModifier(mod);  // an old modifier, no longer listed
    EXPECT_FLOAT_EQ(scale.Value(), 4.0f);
}

// The object returned by AddModifier is the handle for removal. A caller must keep it, since two
// modifiers with the same fields are still separate.
TEST(ParametrTest, ModifiersAreRemovedByIdentityNotByEqualFields) {
    Parametr stat;
    auto first = stat.AddModifier(10, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    auto twin = stat.AddModifier(10, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    stat.RemoveModifier(twin);
    ASSERT_EQ(stat.modifiers().size(), 1u);
    EXPECT_EQ(stat.modifiers()[0], first);
    EXPECT_FLOAT_EQ(stat.Value(), 110.0f);
}

TEST(ParametrTest, UniqueModifiersReplaceTheFirstWithTheirKey) {
    Parametr stat(ParametrType::Health);
    stat.AddUniqueModifier(10, ModifierType::ADDITIVE, 7);
    stat.AddUniqueModifier(20, ModifierType::ADDITIVE, 7);
    EXPECT_FLOAT_EQ(stat.Value(), 120.0f);
    stat.AddUniqueModifier(5, ModifierType::ADDITIVE, 8);
    EXPECT_FLOAT_EQ(stat.Value(), 125.0f);
    ASSERT_EQ(stat.modifiers().size(), 2u);
    EXPECT_EQ(stat.modifiers()[1]->source, ModifierSource::UNIQUE);
    // Ordinary modifiers carry key -1: that key replaces the oldest of them.
    stat.AddModifier(1, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    stat.AddModifier(2, ModifierType::ADDITIVE, ModifierSource::ABILITY);
    // The modifier of 1 is replaced by 100 while the 2 stays, so the value is 227. Key -1 is
    // therefore no free key for a unique modifier.
    stat.AddUniqueModifier(100, ModifierType::ADDITIVE, -1);
    EXPECT_FLOAT_EQ(stat.Value(), 100 + 20 + 5 + 2 + 100.0f);
}

// The b figure uses the talent alone, 100 + 10 = 110, and v adds the ability's percentage, 110 *
// 1.025 = 112.75. The text is compared exactly, spacing included.
TEST(ParametrTest, TraceListsBothSidesOfTheModifiers) {
    Parametr stat;
    stat.AddModifier(10, ModifierType::ADDITIVE, ModifierSource::TALENT);
    stat.AddModifier(2.5f, ModifierType::MULTIPLICATIVE, ModifierSource::ABILITY);
    EXPECT_EQ(stat.Trace(),
              "b: 110, v: 112.75, [BASE ::from TALENT - ADDITIVE:10]    [ABILITY ::from ABILITY - "
              "MULTIPLICATIVE:2.5]");
}

struct HealthCase {
    const char* what;
    float maximum, current;
    std::function<void(Health&)> act;
    float expectedMaximum, expectedCurrent;
};

// Change scales the current value with the maximum, 50 of 100 becoming 100 of 200, while an added
// modifier shifts it by the same amount: a maximum going from 100 to 150 takes 30 to 80. Results
// are clamped, so 50 - 80 ends at 0.
TEST(HealthTest, CurrentValueFollowsTheMaximum) {
    const HealthCase cases[] = {
        {"change keeps the fraction", 100, 50, [](Health& h) { h.Change(200); }, 200, 100},
        {"percentage raises both", 100, 30,
         [](Health& h) { h.AddModifier(50, ModifierType::MULTIPLICATIVE, ModifierSource::ABILITY); }, 150,
         80},
        {"lowered maximum moves the current by as much", 100, 50,
         [](Health& h) { h.AddModifier(-80, ModifierType::ADDITIVE, ModifierSource::ABILITY); }, 20, 0},
        {"unique replacement moves by the net change", 100, 100,
         [](Health& h) {
             // The first call brings both values to 150; the second replaces it for a net -30,
             // giving 120 and 120.
             h.AddUniqueModifier(50, ModifierType::ADDITIVE, 3);
             h.AddUniqueModifier(20, ModifierType::ADDITIVE, 3);
         },
         120, 120},
        {"set above the maximum clamps", 100, 100, [](Health& h) { h.SetCurrentValue(500); }, 100, 100},
        {"set below zero clamps", 100, 100, [](Health& h) { h.SetCurrentValue(-5); }, 100, 0},
        {"change from an empty maximum stays empty", 0, 0, [](Health& h) { h.Change(100); }, 100, 0},
        {"change to an empty maximum", 100, 40, [](Health& h) { h.Change(0); }, 0, 0},
    };
    for (const HealthCase& c : cases) {
        Health health;
        // The maximum has to be set first, because SetCurrentValue clamps to it.
        health.Change(c.maximum);
        health.SetToMaximum();
        health.SetCurrentValue(c.current);
        c.act(health);
        EXPECT_FLOAT_EQ(health.Value(), c.expectedMaximum) << c.what;
        EXPECT_FLOAT_EQ(health.CurrentValue(), c.expectedCurrent) << c.what;
        EXPECT_FALSE(std::isnan(health.CurrentValue())) << c.what;
    }
}

// Keeping the fraction of a maximum of 0 would divide 0 by 0. The resulting NaN compares false
// with everything, so a test for being below 1 would not succeed. Going from 0 to 0 and then to 50
// must leave the current value at 0 until it is refilled.
TEST(HealthTest, AMaximumOfZeroNeverLeavesAFighterThatCannotDie) {
    Health health;
    health.Change(0);
    health.Change(0);
    EXPECT_TRUE(health.IsEmpty());
    health.Change(50);
    EXPECT_TRUE(health.IsEmpty());
    health.SetToMaximum();
    EXPECT_FLOAT_EQ(health.CurrentValue(), 50.0f);
}

// After the removal the maximum is 100 but the current value stays at 150, above it. The next set
// asks for 140 and is clamped to 100, so the hit of 10 is swallowed by the excess.
TEST(HealthTest, RemovingAModifierLeavesTheCurrentValueUntilTheNextSet) {
    Health health;
    auto bonus = health.AddModifier(50, ModifierType::ADDITIVE, ModifierSource::TALENT);
    health.SetToMaximum();
    health.RemoveModifier(bonus);
    EXPECT_FLOAT_EQ(health.CurrentValue(), 150.0f);
    health.SetCurrentValue(health.CurrentValue() - 10);
    EXPECT_FLOAT_EQ(health.CurrentValue(), 100.0f);
}

// Fractions of a point count as empty, so 0.99 is empty while exactly 1 is not.
TEST(HealthTest, EmptyBelowOneStrictly) {
    Health health;
    health.SetToMaximum();
    health.SetCurrentValue(0.99f);
    EXPECT_TRUE(health.IsEmpty());
    health.SetCurrentValue(1.0f);
    EXPECT_FALSE(health.IsEmpty());
    EXPECT_TRUE(Health().IsEmpty());  // a new health starts at 0
}

}  // namespace
