/*
 * Tests the ability that puts a stack on an enemy with each hit and stuns it on the fourth, which
 * also deals 35 percent more. The ability keeps its own list of hit enemies, while a marker above
 * the enemy shows the stacks as stars. Most steps are whole punches through the normal attack
 * path; where only one enemy may gain stacks, the hit callback is called directly. An empty list
 * is the sign that an entry was dropped in time.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/abilities/shields/ability_finisher_stun.h"
#include "game/combat/affector_stun.h"
#include "game/combat/toss_attack.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;

class AbilityFinisherStunTest : public AbilityFixture {
protected:
    // A fixed roll of 10 makes an ordinary punch cost exactly 10 health, so the bonus on the
    // fourth shows up as 13.5.
    AbilityFinisherStunTest() {
        FixRoll(10);
        stun = Give(Template<AbilityFinisherStun>("static_charge"));
    }
    // A star counts as lit only if its full image is on and its empty one is off. An enemy without
    // a marker has none.
    static int LitStars(const Enemy& enemy) {
        const AbilityFinisherStunStacksMarker* marker = enemy.stacksMarker.get();
        int lit = 0;
        if (marker)
            for (size_t i = 0; i < marker->stars.size(); ++i)
                lit += marker->stars[i]->activeSelf() && !marker->emptyStarts[i]->activeSelf();
        return lit;
    }
    AbilityFinisherStun* stun = nullptr;
};

// Health goes 990, 980, 970, then 956.5 on the stunning hit and 946.5 on the fifth. The fifth
// punch lands while the stun still lasts, so it deals plain damage and starts no new entry.
TEST_F(AbilityFinisherStunTest, TheFourthHitDealsMoreAndStunsAndAStunnedEnemyGetsNoStacks) {
    Enemy* thug = AddEnemy(3);
    for (int hit = 1; hit <= 3; ++hit) {
        Punch();
        EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 1000 - 10 * hit);
        EXPECT_EQ(LitStars(*thug), hit);
        EXPECT_EQ(thug->HasAffector<AffectorStun>(), nullptr);
    }
    ASSERT_NE(thug->stacksMarker.get(), nullptr);
    EXPECT_NEAR(thug->stacksMarker->transform()->position().y, thug->_offsetHpBar.y + 1, 1e-4)
        << "above the bar, following the enemy";
    Punch();
    EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 970 - 13.5f) << "+35 % on the completing hit";
    EXPECT_NE(thug->HasAffector<AffectorStun>(), nullptr);
    EXPECT_EQ(LitStars(*thug), 4) << "the marker shows the stun";
    EXPECT_TRUE(stun->hittedEnemies.empty());

    Punch();
    EXPECT_FLOAT_EQ(thug->Health().CurrentValue(), 956.5f - 10);
    EXPECT_TRUE(stun->hittedEnemies.empty()) << "no stacks while stunned";
}

TEST_F(AbilityFinisherStunTest, EveryFinishedEntryLeavesAtOnceAndDeadOrDestroyedOnesWithIt) {
    Enemy* first = AddEnemy(3, 0);
    Enemy* second = AddEnemy(3, 1);
    Enemy* third = AddEnemy(3, 2);
    Punch();  // one stack each, in this order
    ASSERT_EQ(stun->hittedEnemies.size(), 3u);
    // Behind the first in the list: one killed, one gone from the game.
    second->Kill();
    engine::DestroyImmediate(third->gameObject());
    for (int hit = 2; hit <= 4; ++hit) Punch();
    EXPECT_NE(first->HasAffector<AffectorStun>(), nullptr);
    EXPECT_TRUE(stun->hittedEnemies.empty()) << "an entry left at the stun count would stun again";
}

TEST_F(AbilityFinisherStunTest, TheBonusIsTheFirstTargetsWithStacksAndNoneForAnAttackThatIsNoPunch) {
    Enemy* fresh = AddEnemy(3, 0);
    Enemy* ready = AddEnemy(3.5f, 1);
    // Only the second has stacks: three of them.
    for (int i = 0; i < 3; ++i)
        hero->ForEachAbility<IAbilityInfluenceAttack>([&](auto& a) { a.Influnce(*hero, *ready, 10); });
    // Only starts the punch, which picks the targets; no hit lands, so the stacks stay at none and
    // three. The first target has no stacks, yet the bonus is 35, because the search goes on to
    // the second.
    punch.Do({1, 0}, *hero, *location);
    ASSERT_EQ(punch.Targets().size(), 2u);
    EXPECT_EQ(punch.Targets()[0].get(), fresh);
    EXPECT_FLOAT_EQ(stun->DamageMult(DamageId::PUNCH_0), 35) << "the first target with stacks decides";

    TossAttack toss;
    // The second enemy still has its three stacks, so the 0 comes from the kind of attack alone.
    hero->_attacks = {&toss};
    EXPECT_FLOAT_EQ(stun->DamageMult(DamageId::PUNCH_0), 0);
}

}  // namespace
