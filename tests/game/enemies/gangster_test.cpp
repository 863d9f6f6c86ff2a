/*
 * Drives a gangster against a hero standing at 0 and checks what one strike produces: health
 * losses, sounds asked for, the telegraph, the toss-forbidden range and the state that follows.
 * Gangster() has to come first, since it also sets the pointer the range checks use. After that a
 * test either runs the whole attack through Strike() or steps to the Attack state and changes
 * something mid-strike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "game/enemies/gangster_ai.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::GangsterAI;
using State = AI::State;

class GangsterTest : public MeleeFixture {
protected:
    GangsterAI* Gangster() {
        gangster = MakeKind(ItemID::Gangster, 2.9f);
        return gangster->GetComponent<GangsterAI>();
    }
    bool Shown(GangsterAI* ai) const { return ai->aim->Particle()->gameObject()->activeSelf(); }
    // Steps through one strike; the frames on which the hero lost health.
    std::vector<int> Strike(GangsterAI* ai) {
        // This EXPECT does not stop the test: if Attack is not reached in 200 frames, the loop
        // below is skipped and the result is empty.
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
        std::vector<int> hits;
        for (int frame = 0; ai->AIState() == State::Attack && frame < 300; ++frame) {
            const float before = HeroHealth();
            Step();
            // Health is compared once per step, so two hits landing on the same frame would count
            // as one entry.
            if (HeroHealth() < before) hits.push_back(frame);
        }
        return hits;
    }
    // The strike sounds asked for, in order.
    static std::vector<std::string> StrikeSounds() {
        std::vector<std::string> sounds;
        for (const engine::AudioRecord& r : engine::AudioManager::Records())
            if (r.action == engine::AudioAction::PlaySound &&
                (r.name == "bat_whoosh_1" || r.name == "bat_whoosh_2" || r.name == "man_hammer_hit"))
                sounds.push_back(r.name);
        return sounds;
    }
    Enemy* gangster = nullptr;
};

TEST_F(GangsterTest, OneStrikeLandsItsThreeHitsInOrderWithTwoWhooshesAndAHammer) {
    GangsterAI* ai = Gangster();
    gangster->FreezeMove = true;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 5))
        << "a frozen arrival winds up at once";
    EXPECT_TRUE(Shown(ai));
    ASSERT_TRUE(HasRange(gangster));
    EXPECT_FLOAT_EQ(Range(gangster).y, gangster->Position().x) << "one side, towards the hero";

    EXPECT_EQ(Strike(ai).size(), 3u);
    const auto sounds = StrikeSounds();
    ASSERT_EQ(sounds.size(), 3u);
    // StrikeSounds() lets only three names through, so anything other than the hammer here is one
    // of the two whooshes.
    EXPECT_NE(sounds[0], "man_hammer_hit");
    EXPECT_NE(sounds[1], "man_hammer_hit");
    EXPECT_EQ(sounds[2], "man_hammer_hit");
    EXPECT_EQ(Playing("ThugAttack"), 1);
    EXPECT_EQ(ai->AIState(), State::Cooldown);
    EXPECT_TRUE(gangster->Animator()->GetBool("IsCooldown"));
    EXPECT_FALSE(Shown(ai));
    EXPECT_EQ(ai->currentAttackIndex, 0);
    EXPECT_FALSE(HasRange(gangster));
}

TEST_F(GangsterTest, WithOneEntryTheStrikeLandsOneHitWithAWhoosh) {
    GangsterAI* ai = Gangster();
    ai->attacks.resize(1);
    EXPECT_EQ(Strike(ai).size(), 1u);
    const auto sounds = StrikeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0], "man_hammer_hit");
}

TEST_F(GangsterTest, AHitOutOfReachStillSoundsMovesOnAndLiftsTheRange) {
    GangsterAI* ai = Gangster();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
    // The hero is moved only once the strike has begun, so the hit comes due with nobody in reach.
    hero->transform()->SetPosition({-6, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return ai->currentAttackIndex == 1; }, 60));
    EXPECT_EQ(StrikeSounds().size(), 1u);
    EXPECT_FALSE(HasRange(gangster));
}

TEST_F(GangsterTest, EntriesWhoseFractionsDoNotRiseLandOnConsecutiveFrames) {
    GangsterAI* ai = Gangster();
    // Once the first hit lands at 0.5 of the duration, the second's 0.3 has already passed. It is
    // due at once, but at most one entry is handled per frame, so it lands on the next.
    ai->attacks = {{0.5f, false, 0.1f, 0.2f}, {0.3f, false, 0.6f, 0.7f}};
    const auto hits = Strike(ai);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1], hits[0] + 1);
}

TEST_F(GangsterTest, TheStrikeEndsOnTheFrameItsTimerReachesTheDurationExactly) {
    GangsterAI* ai = Gangster();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
    // With a factor of 0 the step adds nothing, so the comparison sees the timer exactly equal to
    // the duration.
    gangster->SetFactorDeltaTime(0);  // the timer stands where it is set
    ai->_timer = ai->attackDuration;
    Step();
    EXPECT_EQ(ai->AIState(), State::Cooldown);
}

}  // namespace
