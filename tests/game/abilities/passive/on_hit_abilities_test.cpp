/*
 * Checks abilities that act on the enemies the hero hits: a heal, a chance to kill outright, acid
 * and fire. The first test goes through a whole punch, while the others call the influence step on
 * one enemy with a fixed 10 for the hit. Chance is controlled in two ways: FixRoll sets the roll,
 * or the next random draw is peeked at and put back so that a chance can be set right at it or
 * just below it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_manager.h"
#include "engine/core/enum_names.h"
#include "engine/math/random.h"
#include "game/abilities/ability_dot_acid.h"
#include "game/abilities/passive/ability_deadly_strike.h"
#include "game/abilities/passive/ability_dot_fire.h"
#include "game/abilities/passive/ability_vampirism.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Kind = Orvik::Data::EnemiesData::ItemID;

class AbilityOnHitTest : public AbilityFixture {
protected:
    void Influence(Enemy& enemy) {
        hero->ForEachAbility<IAbilityInfluenceAttack>([&](auto& a) { a.Influnce(*hero, enemy, 10); });
    }
    // The roll the next draw of 0 to 100 gives, leaving the draw to come.
    static float NextRoll() {
        // Saving and restoring the state means the ability's own draw repeats this value. That
        // holds only while nothing else draws in between.
        const auto state = engine::Random::state();
        const float roll = engine::Random::Range(0.0f, 100.0f);
        engine::Random::SetState(state);
        return roll;
    }
    static int Sounds(const std::string& name) {
        int n = 0;
        // The comparison yields a bool, which adds 0 or 1.
        for (const auto& record : engine::AudioManager::Records())
            n += record.action == engine::AudioAction::PlaySound && record.name == name;
        return n;
    }
};

TEST_F(AbilityOnHitTest, APunchOnThreeEnemiesHealsThreeSharesSilently) {
    FixRoll(10);
    auto* asset = Template<AbilityVampirism>("vampire");
    asset->progression = {2};
    Give(asset);
    // A maximum of 200 with 100 left gives the heal of 12 room, so it is not cut off at full
    // health.
    hero->_health.Change(200);
    hero->_health.SetCurrentValue(100);
    Enemy* enemies[] = {AddEnemy(3, 0), AddEnemy(3, 1), AddEnemy(3, 2)};
    Punch();
    // 4 is 2 % of the maximum of 200, once for each of the three enemies, so 112 in all.
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 100 + 3 * 4);
    EXPECT_EQ(Sounds("bar_green"), 0);
    for (Enemy* enemy : enemies) EXPECT_FLOAT_EQ(enemy->Health().CurrentValue(), 1000 - 13) << "+30 % a roll";
}

TEST_F(AbilityOnHitTest, ADeadlyStrikeKillsAtMostTheChanceOfTheEnemysKind) {
    enum Column { Regular, Armored, Boss };
    const struct {
        Kind kind;
        Column column;
    } cases[] = {{Kind::Fighter, Regular},      {Kind::ArmoredThug, Regular}, {Kind::CrusherThug, Armored},
                 {Kind::BigFighter, Armored},   {Kind::RocketThug3, Armored}, {Kind::BossSharkHead, Boss},
                 {Kind::BossBanditLeader, Boss}};
    auto* asset = Template<AbilityDeadlyStrike>("deadly_strike");
    Give(asset);
    // The hero's own strike is edited from here on, as its progression is replaced before every
    // hit.
    AbilityDeadlyStrike* strike = hero->HasAbility<AbilityDeadlyStrike>();
    for (const auto& c : cases) {
        for (bool atEdge : {true, false}) {
            SCOPED_TRACE(engine::EnumToString(c.kind) + (atEdge ? " at the roll" : " just below it"));
            Enemy* enemy = AddEnemy(3, 0, 500, c.kind);
            // Peeked after the enemy is added, so that no draw made while adding it can come
            // between the peek and the strike's roll.
            const float roll = NextRoll();
            // The kind's own column decides: the others say the opposite.
            const float own = atEdge ? roll : std::nextafter(roll, 0.0f);
            // With a roll of 37.5, a chance of 37.5 must kill although the other two are 0, and
            // the next float below it must not although they are 100. Reading the wrong column
            // therefore fails both ways.
            const float other = atEdge ? 0.0f : 100.0f;
            ChancePerEnemyType level{other, other, other};
            (c.column == Regular ? level.regular : c.column == Armored ? level.armored : level.boss) = own;
            strike->progression = {level};
            Influence(*enemy);
            EXPECT_EQ(enemy->IsDead(), atEdge);
        }
    }
}

TEST_F(AbilityOnHitTest, EveryHitRenewsTheAcidsTickAndItsTime) {
    FixRoll(20);
    auto* asset = Template<AbilityDotAcid>("dot_acid");
    asset->progression = {0.5f};
    Give(asset);
    Enemy* thug = AddEnemy(3);
    Influence(*thug);
    AffectorAcid* acid = thug->HasAffector<AffectorAcid>();
    ASSERT_NE(acid, nullptr);
    EXPECT_FLOAT_EQ(acid->damage, 10) << "half a fresh first-step roll";
    EXPECT_FLOAT_EQ(acid->_duration, 3);
    Step(60);
    EXPECT_LT(acid->_duration, 2.1f);
    EXPECT_LT(thug->Health().CurrentValue(), 1000) << "it ticks";
    // 40 halves to 20, unlike the first 10, so the check below shows that the damage is worked out
    // anew and not just the time.
    FixRoll(40);
    Influence(*thug);
    EXPECT_EQ(thug->HasAffector<AffectorAcid>(), acid) << "one acid, renewed";
    EXPECT_FLOAT_EQ(acid->damage, 20);
    EXPECT_FLOAT_EQ(acid->_duration, 3);
}

TEST_F(AbilityOnHitTest, FireNeverCatchesAtChanceZeroAndAlwaysAtAHundred) {
    FixRoll(20);
    auto* asset = Template<AbilityDotFire>("dot_fire");
    AbilityDotFire* fire = Give(asset);
    // Enough health to outlast sixty hits and the burning between them.
    Enemy* thug = AddEnemy(3, 0, 100000);
    // The first number is the chance, the second the percentage of the special damage.
    fire->progression = {{0, 50}};
    for (int i = 0; i < 30; ++i) Influence(*thug);
    EXPECT_EQ(thug->HasAffector<AffectorFire>(), nullptr);
    fire->progression = {{100, 50}};
    for (int i = 0; i < 30; ++i) {
        // Zeroing the old fire means that the 10 found after the hit, half of 20, can only come
        // from that hit.
        if (AffectorFire* burning = thug->HasAffector<AffectorFire>()) burning->SetDamage(0);
        Influence(*thug);
        AffectorFire* burning = thug->HasAffector<AffectorFire>();
        ASSERT_NE(burning, nullptr) << "hit " << i;
        EXPECT_FLOAT_EQ(burning->Damage(), 10) << "half the special damage, hit " << i;
    }
}

}  // namespace
