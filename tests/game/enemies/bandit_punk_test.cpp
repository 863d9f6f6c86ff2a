/*
 * Runs one set of melee checks against two enemy kinds, one whose AI is a plain BanditAI and one
 * whose AI also casts to PunkAI, and pins down where they differ. Each test spawns a fighter,
 * steps frames until the AI reaches a wanted state, then reads the hero's health and the fighter's
 * range. The suite's parameter carries the expected kind, so a shared body can branch on it.
 */
#include <gtest/gtest.h>

#include "game/enemies/bandit_ai.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::BanditAI;
using Orvik::RuntimeFlow::PunkAI;
using State = AI::State;
using ItemID = Orvik::Data::EnemiesData::ItemID;

struct Kind {
    ItemID key;
    bool punk;
};

class BanditPunkTest : public MeleeFixture, public ::testing::WithParamInterface<Kind> {
protected:
    // A fighter of the case's kind that has just arrived on the hero's right.
    BanditAI* Fighter() {
        fighter = MakeKind(GetParam().key, 2.9f);
        auto* ai = fighter->GetComponent<BanditAI>();
        // The cast must succeed for the punk and give null for the bandit, so a kind wired to the
        // wrong AI fails here.
        EXPECT_EQ(dynamic_cast<PunkAI*>(ai) != nullptr, GetParam().punk);
        return ai;
    }
    Enemy* fighter = nullptr;
};

TEST_P(BanditPunkTest, AFrozenArrivalStillWindsUpWithARangeOnBothSides) {
    BanditAI* ai = Fighter();
    fighter->FreezeMove = true;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 5));
    ASSERT_TRUE(HasRange(fighter));
    const float x = fighter->Position().x;
    EXPECT_FLOAT_EQ(Range(fighter).x, x - ai->_distanceAttack);
    EXPECT_FLOAT_EQ(Range(fighter).y, x + ai->_distanceAttack);
    EXPECT_EQ(Played("man_hammer_up"), 0) << "no sound of its own";

    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 100));
    EXPECT_LT(HeroHealth(), before);
    EXPECT_FALSE(HasRange(fighter)) << "a hit that lands lifts the range";
}

TEST_P(BanditPunkTest, WithoutAWindUpOnlyThePunkSetsItsRange) {
    BanditAI* ai = Fighter();
    ai->_durationCharger = 0;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 5));
    // With no wind-up to set it, the bandit reaches its strike without a range.
    EXPECT_EQ(HasRange(fighter), GetParam().punk);
}

TEST_P(BanditPunkTest, AMissKeepsTheRangeUntilTheFighterDies) {
    BanditAI* ai = Fighter();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 100));
    // Moved once the strike has begun, so the hit moment finds nobody in reach.
    hero->transform()->SetPosition({-6, 0, 1});
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 100));
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_TRUE(HasRange(fighter));
    fighter->AddDamage(1e6f, nullptr, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    EXPECT_FALSE(HasRange(fighter));
}

TEST_P(BanditPunkTest, AStunPausesTheBanditsStrikeButOnlyHoldsBackThePunksHit) {
    BanditAI* ai = Fighter();
    ai->_durationAttack = 1;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 100));
    Step(2);
    fighter->FreezeAttack = true;
    const float timer = ai->_timer;
    const float before = HeroHealth();
    // At 60 frames a second, 2 + 40 frames are 0.7 of the one-second strike: past the hit, short
    // of the end.
    Step(40);  // past the hit moment at half the strike
    EXPECT_EQ(ai->AIState(), State::Attack);
    EXPECT_EQ(HeroHealth(), before) << "no hit while frozen";
    if (GetParam().punk) {
        EXPECT_GT(ai->_timer, ai->_normalizeDamage * ai->_durationAttack);
    } else {
        EXPECT_EQ(ai->_timer, timer);
    }
    fighter->FreezeAttack = false;
    // One frame is enough for the punk, whose timer is already past the hit moment. The bandit
    // resumes from where it stopped, so its damage is checked only at the cooldown.
    Step();
    if (GetParam().punk) {
        EXPECT_LT(HeroHealth(), before) << "the held hit lands at once";
    }
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Cooldown; }, 100));
    EXPECT_LT(HeroHealth(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BanditPunkTest,
                         ::testing::Values(Kind{ItemID::Fighter, false}, Kind{ItemID::Archer, true}),
                         [](const auto& info) { return info.param.punk ? "Punk" : "Bandit"; });

}  // namespace
