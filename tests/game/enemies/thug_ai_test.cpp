/*
 * Steps a hammer thug through its attack cycle frame by frame and checks the damage, sounds,
 * effect, telegraph and forbidden range that go with it. The usual path is Charge, Attack,
 * Cooldown and Charge again; a first-attack delay puts FirstAttack in front, and a wind-up of zero
 * leaves Charge out. Thug() makes the enemy and counts its finished strikes, then a test changes a
 * setting or interrupts a state and steps on until the next state shows. Settings are changed
 * before the state that reads them is entered.
 */
#include "game/enemies/thug_ai.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::ThugAI;
using State = AI::State;

class ThugAiTest : public MeleeFixture {
protected:
    // A hammer thug that has just arrived on the hero's right.
    ThugAI* Thug() {
        // The member is replaced on each call, so after a second call the range checks and damage
        // concern the newer thug.
        thug = MakeKind(ItemID::BigFighter, 2.9f);
        auto* ai = thug->GetComponent<ThugAI>();
        // Counts ended strikes of all thugs made in one test together; the count is not reset
        // between them.
        ai->OnAttackEnd.AddListener([this] { ++ends; });
        return ai;
    }
    bool Shown(ThugAI* ai) const { return ai->_aim->Particle()->gameObject()->activeSelf(); }

    Enemy* thug = nullptr;
    int ends = 0;
};

TEST_F(ThugAiTest, WindsUpBehindItsTelegraphThenLandsOneHitAndCoolsDown) {
    ThugAI* ai = Thug();
    EXPECT_FALSE(Shown(ai));
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 5));
    EXPECT_TRUE(Shown(ai));
    EXPECT_EQ(Played("man_hammer_up"), 1);
    ASSERT_TRUE(HasRange(thug));
    const float x = thug->Position().x;
    EXPECT_FLOAT_EQ(Range(thug).x, x - ai->_distanceAttack) << "the hero is on the left: the range ends at x";
    // The range is a left and a right end, so a thug at x facing left forbids the stretch from x -
    // _distanceAttack up to x.
    EXPECT_FLOAT_EQ(Range(thug).y, x);

    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 200));
    EXPECT_LT(HeroHealth(), before);
    EXPECT_EQ(Played("man_hammer_hit"), 1) << "one hit per strike";
    EXPECT_EQ(Playing("ThugAttack"), 1);
    EXPECT_FALSE(Shown(ai));
    EXPECT_FALSE(HasRange(thug));
    EXPECT_EQ(ends, 1);

    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 300)) << "and starts over";
    // Still one: neither the cooldown nor the new wind-up lands a hit of its own.
    EXPECT_EQ(Played("man_hammer_hit"), 1);
}

TEST_F(ThugAiTest, WithoutAWindUpItStrikesAtOnceAndEveryStrikeLands) {
    ThugAI* ai = Thug();
    // Set before the first step, so the thug's first choice of state already sees no wind-up. The
    // telegraph, the raising sound and the range belong to Charge, and none of them appears when
    // it is skipped.
    ai->_durationCharger = 0;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 5));
    EXPECT_FALSE(Shown(ai));
    EXPECT_EQ(Played("man_hammer_up"), 0);
    EXPECT_FALSE(HasRange(thug));
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 100));
    const float afterFirst = HeroHealth();
    // The next Attack has to be awaited first. The thug is still in the Cooldown of its first
    // strike, so waiting for Cooldown straight away would be met by that one and prove nothing
    // about the second.
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 300));
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 100));
    EXPECT_EQ(Played("man_hammer_hit"), 2);
    EXPECT_LT(HeroHealth(), afterFirst) << "the second strike lands too";
}

TEST_F(ThugAiTest, TheFirstAttackDelayIsWaitedOnceUnlessItIsZero) {
    ThugAI* ai = Thug();
    // A delay above zero puts FirstAttack before the wind-up; in the first test the thug is in
    // Charge within the same 5 steps.
    thug->FirstDelayAttack().Change(0.5f);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::FirstAttack; }, 5));
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 60));
    EXPECT_TRUE(ai->_isFirstAttackDone);
    // The reset must keep _isFirstAttackDone. If it were cleared, the two steps below would lead
    // back into FirstAttack instead of Charge.
    ai->ResetState();
    Step(2);
    EXPECT_EQ(ai->AIState(), State::Charge) << "after a reset the delay is not waited again";
}

TEST_F(ThugAiTest, AMissStillSoundsShowsTheEffectHidesTheTelegraphAndLiftsTheRange) {
    ThugAI* ai = Thug();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 100));
    // The hero leaves only once the strike has begun, about 9 units from the thug, so the strike
    // runs on and finds nobody in reach. Moving him earlier would test the choice of target
    // instead of a miss.
    hero->transform()->SetPosition({-6, 0, 1});
    const float before = HeroHealth();
    // The flag marks the moment of landing, and a miss sets it too.
    ASSERT_TRUE(StepUntil([&] { return ai->_isAttackDone; }, 60));
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_EQ(Played("man_hammer_hit"), 1);
    EXPECT_EQ(Playing("ThugAttack"), 1);
    EXPECT_FALSE(Shown(ai));
    EXPECT_FALSE(HasRange(thug));
}

TEST_F(ThugAiTest, AStrikeWhoseTimerJumpsPastItsEndLandsNothing) {
    ThugAI* ai = Thug();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 100));
    thug->SpeedAttack().Change(1000);  // the first frame is at 0, the next one past the end
    Step(3);
    EXPECT_EQ(ai->AIState(), State::Cooldown);
    // The strike still ends in the ordinary way, with Cooldown and one end event; only the landing
    // moment between the two frames is skipped, and its sound with it.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Played("man_hammer_hit"), 0);
}

TEST_F(ThugAiTest, AStunPausesTheStrikeWhereItIs) {
    ThugAI* ai = Thug();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 100));
    // A few frames in, the timer is under way, so the stun catches the strike midway and not at
    // its start.
    Step(3);
    thug->FreezeAttack = true;
    const float timer = ai->_timer;
    // Long enough to tell a pause from a slow strike: once the stun lifts, the rest of the strike
    // needs no more than 60 steps.
    Step(60);
    EXPECT_EQ(ai->_timer, timer);
    EXPECT_EQ(ai->AIState(), State::Attack);
    thug->FreezeAttack = false;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 60));
    EXPECT_EQ(Played("man_hammer_hit"), 1);
}

TEST_F(ThugAiTest, DeathAndRagdollEndNoStrikeAndLiftTheRangeButOnlyDeathHidesTheTelegraph) {
    ThugAI* ai = Thug();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 5));
    thug->TransitionToRagdoll({0, 0, 0});
    EXPECT_TRUE(Shown(ai)) << "a ragdoll keeps the telegraph";
    EXPECT_FALSE(HasRange(thug));
    Step(120);
    EXPECT_EQ(ends, 0);

    // The first thug has added nothing to the shared count, so it is still 0 and any end seen
    // below would come from the second.
    ThugAI* second = Thug();
    ASSERT_TRUE(StepUntil([&] { return second->AIState() == State::Attack; }, 100));
    // Damage far above the thug's health, dealt in the middle of a strike.
    thug->AddDamage(1e6f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    EXPECT_FALSE(Shown(second));
    Step(60);
    EXPECT_EQ(ends, 0) << "no end of strike for the dead";
}

TEST_F(ThugAiTest, WaitForAttackHoldsTheThugFrozenAtTheEndOfItsWindUp) {
    ThugAI* ai = Thug();
    ai->waitForAttack = true;
    // Above 1 the wind-up's time is over. Without waitForAttack the thug would have gone on to
    // Attack by then, so still being in Charge shows the hold.
    ASSERT_TRUE(StepUntil([&] { return ai->NormalizedTime() > 1; }, 100));
    Step(30);
    EXPECT_EQ(ai->AIState(), State::Charge);
    EXPECT_EQ(thug->Animator()->speed(), 0);
    ai->waitForAttack = false;
    // One step is enough, because the wind-up is already over and only the flag was holding the
    // strike back; the animator gets its speed back in that same step.
    Step();
    EXPECT_EQ(ai->AIState(), State::Attack);
    EXPECT_EQ(thug->Animator()->speed(), 1);
}

}  // namespace
