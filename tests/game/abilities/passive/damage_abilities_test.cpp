/*
 * Tests the abilities that change how hard the hero hits. Rolls are fixed first, so a bonus can be
 * read straight from the result: a roll of 10 that becomes 12 is 20 percent. Percent bonuses are
 * checked through the damage table, the stronger throw through the attack callback that abilities
 * receive, and the fury bonus through its own update. The hero has 100 health, so health points
 * and percent are the same number here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_manager.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/passive/ability_combo_damage.h"
#include "game/abilities/passive/ability_damage.h"
#include "game/abilities/passive/ability_finisher_damage.h"
#include "game/abilities/passive/ability_fury.h"
#include "game/abilities/passive/ability_vampirism.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;

class AbilityDamageBonusTest : public AbilityFixture {};

// Pairs such as combo_breaker on PUNCH_1 and PUNCH_0 show that a bonus reaches its own attacks and
// leaves others at 10.
TEST_F(AbilityDamageBonusTest, EachBonusEntersTheRollsOfItsAttacksAsAPercentOfItsLevel) {
    FixRoll(10);
    const struct {
        const char* asset;
        int level;
        DamageId attack;
        float rolled;
    } cases[] = {
        {"damage", 2, DamageId::PUNCH_0, 12},          {"damage", 3, DamageId::PUNCH_3, 13},
        {"combo_breaker", 1, DamageId::PUNCH_1, 11},   {"combo_breaker", 1, DamageId::PUNCH_0, 10},
        {"finisher_damage", 3, DamageId::PUNCH_2, 13}, {"finisher_damage", 3, DamageId::PUNCH_1, 10},
        {"critical", 2, DamageId::PUNCH_4, 12},        {"vampire", 1, DamageId::PUNCH_0, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + " at level " + std::to_string(c.level));
        auto* asset = Template<Ability>(c.asset);
        hero->AddAbility(asset, asset->abilityID, true, c.level);
        EXPECT_FLOAT_EQ(Roll(c.attack), c.rolled);
        // The ability just added is the last in the list. Left in place, its bonus would add to
        // the rolls of the next case.
        hero->RemoveAbility(hero->Abilities().back().get());
    }
}

// The current attack is an index into the available ones, and the last of the three is the
// finisher. Going from 2 to 0 and back shows that the force is set on each hit, to 1.5 or back to
// 1, and does not build up.
TEST_F(AbilityDamageBonusTest, AFinishingPunchThrowsHarderAndAnyOtherPunchSetsTheThrowBack) {
    Give(Template<AbilityFinisherDamage>("finisher_damage"));
    Enemy* thug = AddEnemy(3);
    hero->_availableAttacks = {DamageId::PUNCH_0, DamageId::PUNCH_1, DamageId::PUNCH_2};
    const struct {
        int attack;
        float force;
    } steps[] = {{2, 1.5f}, {0, 1}, {2, 1.5f}, {1, 1}};
    for (const auto& s : steps) {
        hero->_currentAttack = s.attack;
        hero->ForEachAbility<IAbilityInfluenceAttack>([&](auto& a) { a.Influnce(*hero, *thug, 10); });
        EXPECT_FLOAT_EQ(hero->ForceMultiply(), s.force) << "attack " << s.attack;
    }
}

TEST_F(AbilityDamageBonusTest, FuryCountsWholeLostStepsAndGlowsOnlyPastTheFirst) {
    auto* asset = Template<AbilityFury>("warlord");
    // Set before the hero takes his copy, so that the copy has it: 4 percent for each step of 5
    // health lost. At 70 health that is 30 / 5 = 6 steps and 24 percent; at 12 it is 88 / 5 = 17
    // whole steps and 68 percent. Health 95 and 94 both give one step, but only 94 is past it and
    // glows.
    asset->progression = {4};
    AbilityFury* fury = Give(asset);
    const struct {
        float health;
        float bonus;
        bool glow;
    } cases[] = {{100, 0, false}, {95, 4, false}, {94, 4, true}, {70, 24, true}, {12, 68, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.health);
        hero->_health.SetCurrentValue(c.health);
        fury->UpdateAbility(*hero);
        EXPECT_FLOAT_EQ(fury->DamageMult(), c.bonus);
        ASSERT_NE(fury->useFxItem.get(), nullptr);
        EXPECT_EQ(fury->useFxItem->gameObject()->activeSelf(), c.glow);
    }
    // 10 percent left is full strength: alphaRange.y.
    hero->_health.SetCurrentValue(10);
    fury->UpdateAbility(*hero);
    ASSERT_FALSE(fury->childSystems.empty());
    EXPECT_FLOAT_EQ(fury->childSystems[0]->main().startColor.color().a, 1);
    EXPECT_TRUE(engine::Log::Contains("alphaValue - 1"));

    // Real damage brings the hero to death here, and the update after it must still run to switch
    // the glow off.
    hero->_health.SetCurrentValue(0.5f);
    hero->AddDamage(1, nullptr, AttackType::NORMAL, false, false);
    ASSERT_TRUE(hero->IsDead());
    fury->UpdateAbility(*hero);
    EXPECT_FALSE(fury->useFxItem->gameObject()->activeSelf()) << "a dead hero's glow goes off";
}

}  // namespace
