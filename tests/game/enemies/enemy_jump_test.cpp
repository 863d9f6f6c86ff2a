/*
 * Tests how enemies jump on and off a platform through its spots. A spot keeps a reference to the
 * holder of its ground end, one to the holder of its upper end and one to the enemy in the air,
 * and the checks read these together with isFlying, waitFlying and FreezeMove. The usual path is
 * MoveToTarget, which starts the jump or the wait; a tweener then carries the enemy over the
 * following frames, and landing clears the flags. Other cases start the jump directly, let a
 * hero's punch take over its timing, or break it off with a ragdoll.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/combat/punch_attack.h"
#include "game/enemies/ai.h"
#include "game/enemies/spot.h"
#include "tests/game/enemies/platform_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::PunchAttack;

class EnemyJumpTest : public PlatformFixture {
protected:
    // At 30 the hero is far to the right, past the platform, so a walker left of it has to cross
    // it.
    EnemyJumpTest() { hero = MakeHero(30); }

    // An enemy at x going for the hero.
    Enemy* Walker(float x) {
        Enemy* enemy = EnemyAt(x);
        enemy->AI()->SetTarget(hero);
        return enemy;
    }
    // Steps until the enemy's jump is over; the game seconds it took, or −1 after `limit`.
    float StepUntilLanded(Enemy* enemy, float limit = 3) {
        float elapsed = 0;
        while (enemy->AI()->isFlying) {
            // Checked before each step, so an enemy that never lands ends the loop with -1; one
            // that is not flying at all gives 0.
            if (elapsed > limit) return -1;
            Step();
            elapsed += static_cast<float>(engine::Time::deltaTime());
        }
        return elapsed;
    }
    void StepFor(float seconds) {
        for (float elapsed = 0; elapsed < seconds; elapsed += static_cast<float>(engine::Time::deltaTime()))
            Step();
    }
    static void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }

    Character* hero = nullptr;
    Spot& leftSpot() { return platform->leftSpotEnemy; }
};

TEST_F(EnemyJumpTest, TheSecondAtASpotWaitsBelowUntilTheFirstHasWalkedTwoRadiiFromTheTop) {
    Enemy* first = Walker(7);
    Enemy* second = Walker(6.8f);
    AI* up = first->AI();
    AI* behind = second->AI();
    up->enemySpotJumpSettings = nullptr;  // as a kind whose set-up skips the base's
    // Cleared so that the one "Bandit: 9" line counted below can only come from the landing, not
    // from the set-up.
    engine::Log::Clear();

    EXPECT_TRUE(up->MoveToTarget(0));
    // Order matters: the call before has taken the upper end, so the second enemy finds it held
    // and waits.
    EXPECT_TRUE(behind->MoveToTarget(0));
    EXPECT_TRUE(up->isFlying);
    EXPECT_EQ(leftSpot().upperSpotEnemy.get(), first);
    EXPECT_EQ(leftSpot().enemyFly.get(), first);
    EXPECT_FALSE(behind->isFlying);
    EXPECT_TRUE(behind->waitFlying);
    EXPECT_TRUE(second->FreezeMove);
    EXPECT_EQ(leftSpot().groundSpotEnemy.get(), second) << "the one that waits holds the bottom";

    float elapsed = 0;
    while (up->isFlying && elapsed < 3) {
        // Asked again every frame, so the wait is tested during the whole jump and not just at its
        // start.
        behind->MoveToTarget(0);
        Step();
        elapsed += static_cast<float>(engine::Time::deltaTime());
    }
    EXPECT_NEAR(elapsed, 0.9f, 0.05f) << "the data's jump up, read when the kind held none";
    ExpectNear(first->Position(), {9, 1.5f, 1}, "on the top end");
    EXPECT_EQ(first->ActiveDomain(), top.get());
    EXPECT_EQ(engine::Log::Count("Bandit: 9"), 1) << "it joins a queue again on the platform";
    EXPECT_EQ(up->AIState(), AI::State::Move);
    EXPECT_FALSE(up->waitFlying);
    EXPECT_FALSE(first->FreezeMove);
    EXPECT_FALSE(up->jumpTweener);
    // The target is dropped on landing, which is why the test sets the hero again before the next
    // move.
    EXPECT_EQ(up->Target(), nullptr);
    EXPECT_FALSE(leftSpot().enemyFly);
    EXPECT_EQ(leftSpot().upperSpotEnemy.get(), first) << "it keeps the end it landed at";

    up->SetTarget(hero);
    first->transform()->SetPosition({9.7f, 1.5f, 1});  // 0.7 from the top end: within two radii
    up->MoveToTarget(0);
    behind->MoveToTarget(0);
    EXPECT_FALSE(behind->isFlying);
    // Now 0.9 from the top end at 9, beyond two radii: the first's own move gives up the end, and
    // only then may the second jump.
    first->transform()->SetPosition({9.9f, 1.5f, 1});
    up->MoveToTarget(0);
    EXPECT_FALSE(leftSpot().upperSpotEnemy);
    EXPECT_FALSE(up->activeTall);
    behind->MoveToTarget(0);
    EXPECT_TRUE(behind->isFlying);
    EXPECT_EQ(leftSpot().upperSpotEnemy.get(), second);
}

TEST_F(EnemyJumpTest, AnEndHeldByAnotherLivingEnemyMakesItWaitAndADeadOrOwnHolderDoesNot) {
    enum class Holder { None, Dead, Self, Living };
    struct Case {
        const char* what;
        bool up;
        Holder holder;
        bool jumps;
    };
    const Case cases[] = {
        {"up, top end free", true, Holder::None, true},
        {"up, top end held by a dead enemy", true, Holder::Dead, true},
        {"up, top end its own", true, Holder::Self, true},
        {"up, top end held by a living enemy", true, Holder::Living, false},
        {"down, ground end free", false, Holder::None, true},
        {"down, ground end held by a dead enemy", false, Holder::Dead, true},
        {"down, ground end held by a living enemy", false, Holder::Living, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spot& spot = platform->rightSpotEnemy;
        // All cases share this spot, so holders left by the case before must go first.
        spot.enemyFly = spot.groundSpotEnemy = spot.upperSpotEnemy = nullptr;
        // On the right side x 13 is the ground and 11.5 the platform, so the jumper starts at the
        // end it leaves and the other enemy at the one it heads for.
        Enemy* jumper = EnemyAt(c.up ? 13 : 11.5f);
        Enemy* other = EnemyAt(c.up ? 11.5f : 13);
        if (c.holder == Holder::Dead) other->Kill();
        engine::Ref<Enemy>& far = c.up ? spot.upperSpotEnemy : spot.groundSpotEnemy;
        if (c.holder == Holder::Dead || c.holder == Holder::Living) far = other;
        if (c.holder == Holder::Self) far = jumper;
        AI* ai = jumper->AI();
        // The jump is called without MoveToTarget, so the platform and the spot it works on are
        // given by hand.
        ai->activeTall = platform;
        ai->activeSpot = &spot;
        if (c.up)
            ai->JumpToTallObject(nullptr);
        else
            ai->JumpToGround(nullptr);
        EXPECT_EQ(ai->isFlying, c.jumps);
        EXPECT_TRUE(ai->waitFlying);
        EXPECT_TRUE(jumper->FreezeMove);
        engine::Ref<Enemy>& near = c.up ? spot.groundSpotEnemy : spot.upperSpotEnemy;
        if (c.jumps) {
            EXPECT_EQ(far.get(), jumper);
            EXPECT_EQ(spot.enemyFly.get(), jumper);
        } else {
            EXPECT_EQ(near.get(), jumper) << "it waits holding its own end";
            EXPECT_EQ(far.get(), other);
        }
        engine::DestroyImmediate(jumper->gameObject());
        engine::DestroyImmediate(other->gameObject());
    }

    // Without a spot there is no path: down is straight to the span's height, up is nothing.
    Enemy* lost = EnemyAt(20);
    // Height 3 over a span of height 0: the drop to 0 happens within the call, with no flight.
    lost->transform()->SetPosition({20, 3, 1});
    lost->AI()->JumpToGround(nullptr);
    lost->AI()->JumpToTallObject(nullptr);
    EXPECT_FLOAT_EQ(lost->Position().y, 0);
    EXPECT_FALSE(lost->AI()->isFlying);
    EXPECT_FALSE(lost->AI()->waitFlying);
    EXPECT_FALSE(lost->FreezeMove);
}

TEST_F(EnemyJumpTest, AForcedJumpFollowsTheHerosCurveAndLastsItsFlight) {
    Enemy* waiting = Walker(7);
    AI* ai = waiting->AI();
    ai->activeTall = platform;
    ai->activeSpot = &leftSpot();
    PunchAttack punch;
    punch.SetCharacter(hero);
    punch.flyDuration = 1.5f;
    // The enemy's place follows this value and not the elapsed time: 0 keeps it at the ground end,
    // 1 puts it on the top end, while flyDuration decides when it lands.
    punch.evulateFly = 0;
    int hits = 0;
    engine::Log::Clear();
    ai->CancelFlyToTallObject(punch, [&hits] { ++hits; });
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(engine::Log::Count("CancelFlyToTallObject"), 1);
    ASSERT_TRUE(ai->isFlying);

    StepFor(0.3f);
    ExpectNear(waiting->Position(), {7, 0, 1}, "the hero's curve has not moved yet");
    punch.evulateFly = 1;
    Step();
    ExpectNear(waiting->Position(), {9, 1.5f, 1}, "the hero's curve at its end");
    EXPECT_FLOAT_EQ(ai->evulateFly, 1);
    const float rest = StepUntilLanded(waiting);
    EXPECT_NEAR(0.3f + rest, 1.5f, 0.05f) << "the hero's flyDuration, not the enemies' own";
}

TEST_F(EnemyJumpTest, AfterACancelledJumpOrARagdollMidJumpItJumpsAndTargetsAgain) {
    Enemy* jumper = Walker(7);
    AI* ai = jumper->AI();
    ai->MoveToTarget(0);
    ASSERT_TRUE(ai->isFlying);
    // Half of the 0.9 seconds a jump up takes, so the enemy is in mid-air when it is hit.
    StepFor(0.45f);

    PunchAttack punch;
    punch.SetCharacter(hero);
    punch.flyDuration = 1;
    // Half a second of the one-second flight is gone, which leaves 0.5 for the way back.
    punch.lifeFly = 0.5f;
    punch.evulateFly = 0.5f;
    engine::Log::Clear();
    int hits = 0;
    ai->CancelFly(punch, [&hits] { ++hits; });
    EXPECT_EQ(engine::Log::Count("CancelFly"), 1);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(leftSpot().enemyFly);
    EXPECT_FALSE(ai->jumpTweener);
    EXPECT_TRUE(jumper->FreezeMove);
    const float back = StepUntilLanded(jumper);
    EXPECT_NEAR(back, 0.5f, 0.05f) << "the rest of the hero's flight";
    ExpectNear(jumper->Position(), {6.5f, 0, 1}, "back at the ground end");
    EXPECT_FALSE(ai->waitFlying);
    EXPECT_FALSE(jumper->FreezeMove);
    EXPECT_EQ(ai->AIState(), AI::State::Move);
    EXPECT_EQ(leftSpot().groundSpotEnemy.get(), jumper);
    EXPECT_EQ(ai->FindTarget(), hero);

    jumper->transform()->SetPosition({7, 0, 1});
    ai->SetTarget(hero);
    ai->MoveToTarget(0);
    ASSERT_TRUE(ai->isFlying) << "it jumps again after a cancelled jump";
    ASSERT_TRUE(ai->jumpTweener);

    StepFor(0.3f);
    // Called by its qualified name to run the base's own reaction, past a subclass that overrides
    // it.
    ai->AI::OnActiveRagdoll();
    EXPECT_FALSE(ai->isFlying);
    EXPECT_FALSE(ai->waitFlying);
    EXPECT_FALSE(jumper->FreezeMove);
    EXPECT_FALSE(ai->jumpTweener);
    EXPECT_FALSE(leftSpot().enemyFly);
    // A hold left on the upper end would make other enemies wait for one that never arrives.
    EXPECT_FALSE(leftSpot().upperSpotEnemy);
    EXPECT_EQ(ai->FindTarget(), hero);
    jumper->transform()->SetPosition({7, 0, 1});
    ai->MoveToTarget(0);
    EXPECT_TRUE(ai->isFlying) << "it jumps again after a ragdoll";
    // Zero would mean it never flew and -1 that it never landed.
    EXPECT_GT(StepUntilLanded(jumper), 0);
}

}  // namespace
