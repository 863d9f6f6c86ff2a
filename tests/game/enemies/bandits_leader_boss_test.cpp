/*
 * Checks the bandit leader boss: the turn order of its three attacks, their hit moments and
 * cooldowns, and what is cleaned up when a ragdoll, a tornado or death cuts a strike. Tests pick
 * an attack by writing currentAttack before the wind-up, step frames until a state is reached,
 * then read the hero's health, the forbidden range and the effects. A second fixture feeds broken
 * templates to the loader and compares the refusal text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/fx_pool.h"
#include "game/enemies/boss_bandits_leader_ai.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::Boss_BanditsLeader_AI;
using State = AI::State;

class BanditsLeaderBossTest : public MeleeFixture {
protected:
    // Replaces the fixture's leader, so Ragdoll and StandUp act on the one made last.
    Boss_BanditsLeader_AI* Leader(float x = 2) {
        leader = MakeKind(ItemID::BossBanditLeader, x);
        return leader->GetComponent<Boss_BanditsLeader_AI>();
    }
    // Steps until the leader is in that state; false when it never gets there.
    bool Reach(Boss_BanditsLeader_AI* ai, State state, int frames = 600) {
        return StepUntil([&] { return ai->state() == state; }, frames);
    }
    // The attack index of each of the next `count` wind-ups.
    std::vector<int> Charges(Boss_BanditsLeader_AI* ai, int count) {
        std::vector<int> order;
        // Starting from the current state means a wind-up already under way is not counted, only a
        // change into Charge. After 3000 frames the list comes back short, which fails the
        // caller's comparison instead of hanging.
        State last = ai->state();
        for (int frame = 0; frame < 3000 && static_cast<int>(order.size()) < count; ++frame) {
            Step();
            if (ai->state() == State::Charge && last != State::Charge) order.push_back(ai->currentAttack);
            last = ai->state();
        }
        return order;
    }
    void Ragdoll() { leader->TransitionToRagdoll({0, 0, 0}); }
    void StandUp() { leader->TransitionToAnimation(); }
    Enemy* leader = nullptr;
};

TEST_F(BanditsLeaderBossTest, TheLeaderIsABossWithItsOwnHealthAndThreeAttacks) {
    Boss_BanditsLeader_AI* ai = Leader();
    EXPECT_TRUE(leader->IsBoss());
    EXPECT_FLOAT_EQ(leader->Health().Value(), 900);
    ASSERT_EQ(ai->attacks.size(), 3u);
    EXPECT_EQ(ai->attacks[1].damageOffsets, (std::vector<float>{0.3f, 0.6f}));
    EXPECT_TRUE(ai->attacks[2].hasArea);
    EXPECT_TRUE(ai->attacks[2].doShake);
    EXPECT_FLOAT_EQ(ai->attacks[2].attackDistance, 3);
}

TEST_F(BanditsLeaderBossTest, AttacksGoInTurnAndARagdollMidStrikeStillMovesOn) {
    Boss_BanditsLeader_AI* ai = Leader();
    EXPECT_EQ(Charges(ai, 4), (std::vector<int>{0, 1, 2, 0}));

    // The fourth wind-up above was attack 0 again, so the strike that follows it is attack 0's.
    ASSERT_TRUE(Reach(ai, State::Attack));
    ASSERT_EQ(ai->currentAttack, 0);
    Ragdoll();
    EXPECT_EQ(ai->currentAttack, 1) << "the strike's exit runs on the ragdoll";
    StandUp();
    // The cut strike is not repeated: the next wind-up is 1, not 0.
    EXPECT_EQ(Charges(ai, 2), (std::vector<int>{1, 2}));
}

TEST_F(BanditsLeaderBossTest, TwoHitMomentsPassedInOneFrameLandInTwoFrames) {
    Boss_BanditsLeader_AI* ai = Leader();
    // Written before the wind-up, so the whole charge and strike use this attack.
    ai->currentAttack = 1;  // the hook: hits at 0.3 and 0.6
    ASSERT_TRUE(Reach(ai, State::Attack));
    leader->SetFactorDeltaTime(0);  // the strike's timer stands where it is set
    // 0.65 of the strike lies past both 0.3 and 0.6, so both hits are due when the next frame
    // runs.
    ai->CurrentState()->timer = 0.65f * ai->attacks[1].attackDuration;
    std::vector<float> health{HeroHealth()};
    // The first two frames take one hit each; the third shows that nothing is left to land.
    for (int i = 0; i < 3; ++i) {
        Step();
        health.push_back(HeroHealth());
    }
    EXPECT_LT(health[1], health[0]);
    EXPECT_LT(health[2], health[1]);
    EXPECT_FLOAT_EQ(health[3], health[2]) << "at most two hits";
}

TEST_F(BanditsLeaderBossTest, TheSlamShakesAtItsHitMomentEvenWhenItMisses) {
    Boss_BanditsLeader_AI* ai = Leader();
    ai->currentAttack = 2;
    ASSERT_TRUE(Reach(ai, State::Attack));
    // Far outside the slam's distance of 3, so the shake cannot come from a hit.
    hero->transform()->SetPosition({-20, 0, 1});
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->attacks[2].shake.IsPlaying(); }, 120));
    EXPECT_FLOAT_EQ(HeroHealth(), before);
}

TEST_F(BanditsLeaderBossTest, TheSlamForbidsThrowsOnTheHerosSideUntilItsStrikeEndsOrIsCut) {
    const char* endings[] = {"strike end", "ragdoll", "tornado", "death"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        // A new leader for each ending, as a ragdoll or a death would spoil the next case.
        Boss_BanditsLeader_AI* ai = Leader();
        ai->currentAttack = 2;
        ASSERT_TRUE(Reach(ai, State::Charge));
        ASSERT_TRUE(HasRange(leader));
        // From the leader's x at the wind-up's start, towards the hero on its left.
        EXPECT_NEAR(Range(leader).y - Range(leader).x, 3, 1e-4f);
        EXPECT_NEAR(Range(leader).y, leader->Position().x, 0.3f);
        EXPECT_LT(Range(leader).x, hero->Position().x);
        ASSERT_TRUE(Reach(ai, State::Attack));
        EXPECT_TRUE(HasRange(leader));
        const std::string e = ending;
        if (e == "strike end")
            ASSERT_TRUE(Reach(ai, State::Cooldown));
        else if (e == "ragdoll")
            Ragdoll();
        else if (e == "tornado")
            ai->OnFly();
        else
            leader->AddDamage(100000, hero, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
        // However the strike ends, both the range and the aim must be gone. A range left behind
        // would go on forbidding throws there.
        EXPECT_FALSE(HasRange(leader));
        EXPECT_FALSE(ai->aim->Particle()->gameObject()->activeSelf());
        // Removed with a frame to spare, so the next leader starts without the last one near it.
        engine::Destroy(leader->gameObject());
        Step();
    }
}

TEST_F(BanditsLeaderBossTest, TheCooldownIsTheOneOfTheAttackJustPlayed) {
    Boss_BanditsLeader_AI* ai = Leader();
    // At 60 frames a second, 0.2 is about 12 frames and 10 is about 600, so the limit of 30 below
    // tells which cooldown was used.
    ai->attacks[0].cooldown = 0.2f;
    ai->attacks[1].cooldown = 10;
    ASSERT_TRUE(Reach(ai, State::Cooldown));
    // The index has already moved on when the cooldown starts. Reading the cooldown through it
    // would pick attack 1's 10 seconds.
    EXPECT_EQ(ai->currentAttack, 1);
    int frames = 0;
    while (ai->state() == State::Cooldown && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_LT(frames, 30);
}

TEST_F(BanditsLeaderBossTest, AnEffectBackAfterItsLifetimeIsNotTakenBackAgainFromItsNextUser) {
    Boss_BanditsLeader_AI* ai = Leader();
    // About three frames, so the swing goes back to the pool long before the ragdoll below.
    ai->attacks[0].effects[0].lifetime = 0.05f;
    ASSERT_TRUE(StepUntil([&] { return !ai->swingsFX.empty(); }, 600));
    ASSERT_TRUE(StepUntil([&] { return ai->swingsFX.empty(); }, 60)) << "back after its lifetime";
    // The pool hands the same copy to its next user, which a second return would take away.
    Orvik::FX::FXItem* next =
        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::BossBanditSwing, {0, 0, 0}, nullptr);
    ASSERT_NE(next, nullptr);
    // The ragdoll's cleanup returns the swings still listed. An entry left over from the expired
    // one would switch off the copy now in use.
    Ragdoll();
    EXPECT_TRUE(next->gameObject()->activeSelf());
}

TEST_F(BanditsLeaderBossTest, AChargeCutByARagdollLeavesNoHpBarRoutineRunning) {
    Boss_BanditsLeader_AI* ai = Leader();
    ASSERT_TRUE(Reach(ai, State::Charge));
    // Without this check the test would also pass if the routine had never started.
    ASSERT_TRUE(ai->hpBarTreck);
    Ragdoll();
    EXPECT_FALSE(ai->hpBarTreck);
}

TEST_F(BanditsLeaderBossTest, QueuedBehindAnEnemyThatDiesItLooksForTheHeroAgain) {
    // Stands between the hero and the leader at x = 3, so the leader queues behind it and takes it
    // as its target.
    Enemy* front = MakeEnemy(1.2f);
    Boss_BanditsLeader_AI* ai = Leader(3);
    ASSERT_TRUE(Reach(ai, State::Wait, 300));
    EXPECT_EQ(ai->Target(), front);
    front->AddDamage(100000, hero, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    // The wind-up has to come after the death in front. A leader still holding the dead enemy as
    // its target would stay in Wait.
    ASSERT_TRUE(Reach(ai, State::Charge, 600));
    EXPECT_EQ(ai->Target(), hero);
}

// RefusalOf turns a behaviour's JSON into a template and gives the loader's error, or "loaded"
// when it is accepted.
class BanditsLeaderTemplateTest : public TemplateFixture {};

TEST_F(BanditsLeaderTemplateTest, ALeaderWithoutAttacksOrHitMomentsIsRefusedNamingIt) {
    struct Case {
        const char* behaviour;
        const char* error;
    };
    // Attacks are numbered from 0 in the message: in the second case entry 0 has its hit moment
    // and entry 1 has just a distance, so the error names attack 1.
    const Case cases[] = {
        {R"({"type": "Boss_BanditsLeader_AI"})",
         "the template \"Broken\" of Fighter gives its Boss_BanditsLeader_AI no attacks"},
        {R"({"type": "Boss_BanditsLeader_AI", "attacks": [{"damageOffsets": [0.5]}, {"attackDistance": 2}]})",
         "the template \"Broken\" of Fighter gives attack 1 of its Boss_BanditsLeader_AI no damageOffsets"},
    };
    for (const Case& c : cases) {
        const std::string what = RefusalOf(c.behaviour);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
    // The smallest accepted leader has one attack with one hit moment, which shows that the
    // refusals above come from the missing parts.
    EXPECT_EQ(RefusalOf(R"({"type": "Boss_BanditsLeader_AI", "attacks": [{"damageOffsets": [0.5]}]})"),
              "loaded");
}

}  // namespace
