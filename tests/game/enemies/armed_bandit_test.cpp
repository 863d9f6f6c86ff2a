/*
 * Runs an armed bandit against the hero frame by frame and watches its state, position, sounds and
 * swing effect. A bandit is placed at a chosen distance, which decides whether it strikes on the
 * spot or lunges. Several expected figures follow from 60 frames a second and from the hero's
 * approach distance, which the bandit reaches at about x = 2.9. Frame limits on the waits keep a
 * bandit that gets stuck from hanging a test.
 */
#include <gtest/gtest.h>

#include "game/combat/affector_stun.h"
#include "game/combat/fx_pool.h"
#include "game/enemies/armed_bandit_ai.h"
#include "tests/game/enemies/melee_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::ArmedBanditAI;
using State = AI::State;
using Weapon = ArmedBanditAI::Weapon;

class ArmedBanditTest : public MeleeFixture {
protected:
    // Also stores the new enemy in the member, so the tests reach the enemy there and its AI
    // through the result. A second call replaces the stored pointer but leaves the earlier bandit
    // in the scene.
    ArmedBanditAI* Bandit(float x) {
        bandit = MakeKind(ItemID::ArmedBandit, x);
        return bandit->GetComponent<ArmedBanditAI>();
    }
    // Frames the strike lasts, once the bandit has got to it.
    int StrikeFrames(ArmedBanditAI* ai) {
        EXPECT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 200));
        int frames = 0;
        // Stops at 300 frames. If the strike never began, the loop is skipped and the result is 0.
        while (ai->AIState() == State::Attack && frames < 300) {
            Step();
            ++frames;
        }
        return frames;
    }
    Enemy* bandit = nullptr;
};

TEST_F(ArmedBanditTest, TheWeaponOfItsSkinPicksTheStrikeSoundAndNoneStrikesSilently) {
    struct Case {
        Weapon weapon;
        const char* sound;
    };
    for (Case c : {Case{Weapon::None, nullptr}, Case{Weapon::Bat, "bat_whoosh_1"},
                   Case{Weapon::Crowbar, "man_hammer_hit"}}) {
        ArmedBanditAI* ai = Bandit(2.9f);
        // Checked before the weapon is overwritten below, as it concerns the one the skin brought
        // along.
        EXPECT_NE(ai->_weapon, Weapon::None) << "dressed in a skin with a weapon piece";
        ai->_weapon = c.weapon;
        engine::AudioManager::ClearRecords();
        StrikeFrames(ai);
        int strikes = 0;
        for (const engine::AudioRecord& r : engine::AudioManager::Records())
            if (r.action == engine::AudioAction::PlaySound &&
                (r.name == "bat_whoosh_1" || r.name == "man_hammer_hit")) {
                ++strikes;
                // With no weapon the sound is null, so an empty text stands in for it and any
                // strike sound that does play fails the comparison.
                EXPECT_EQ(r.name, c.sound ? c.sound : "") << engine::EnumToString(c.weapon);
            }
        EXPECT_EQ(strikes, c.sound ? 1 : 0) << engine::EnumToString(c.weapon);
        // Takes this bandit out of play, so that the next one is alone with the hero and its
        // sounds are counted alone.
        bandit->gameObject()->SetActive(false);
        bandit->RemoveFromCharacterLayer();
    }
}

TEST_F(ArmedBanditTest, CloseToTheHeroItStrikesWithoutALungeForItsOwnDuration) {
    ArmedBanditAI* ai = Bandit(2.9f);
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Charge; }, 10));
    while (ai->AIState() != State::Attack) {
        // Put back before each frame, so that walking during the charge can't alter the distance
        // from which it strikes.
        bandit->transform()->SetPosition({2.6f, 0, 1});  // closer than the hero's approach distance
        Step();
    }
    const int frames = StrikeFrames(ai);
    EXPECT_FALSE(ai->_dashInProgress);
    EXPECT_NEAR(frames, ai->_durationAttack * 60, 2);
}

TEST_F(ArmedBanditTest, ALongLungeStartsFartherAwayAndStretchesTheStrike) {
    ArmedBanditAI* ai = Bandit(4.9f);  // a full lunge of 2 away
    // A lunge of 2 at a speed of 2 lasts 1 s, which is where the 60 frames expected below come
    // from.
    ai->_dashSpeed = 2;                // 1 s for the lunge
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 60));
    EXPECT_NEAR(bandit->Position().x, 4.9f, 0.1f) << "it attacks from where it stands";
    Step(20);
    EXPECT_EQ(HeroHealth(), before) << "the hit moment moves with the strike";
    EXPECT_LT(bandit->Position().x, 4.5f) << "lunging";
    // The frame that entered the attack and the 20 stepped since are already part of the strike.
    int frames = 21;
    while (ai->AIState() == State::Attack && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 3);
    EXPECT_LT(HeroHealth(), before);
    EXPECT_LT(bandit->Position().x, 3.1f);
}

TEST_F(ArmedBanditTest, AKeylessCurveGivesNoReachBeyondItsOwnAndNoLunge) {
    ArmedBanditAI* ai = Bandit(3.9f);
    ai->_dashCurve = engine::AnimationCurve();
    // Keeps it from walking closer, so the distance stays as placed and only its reach decides
    // whether it attacks.
    bandit->FreezeMove = true;
    Step(10);
    EXPECT_EQ(ai->AIState(), State::Move) << "1 beyond the hero's approach is out of its reach";
    // Only 0.3 beyond the approach distance, near enough to attack. The lunge then counts as
    // running with a distance to cover, yet a curve without keys moves the bandit nowhere.
    bandit->transform()->SetPosition({3.2f, 0, 1});
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Attack; }, 60));
    Step(5);
    EXPECT_EQ(ai->AIState(), State::Attack);
    EXPECT_GT(ai->_distanceToCharacterDash, 0);
    EXPECT_TRUE(ai->_dashInProgress);
    EXPECT_FLOAT_EQ(bandit->Position().x, 3.2f);
}

TEST_F(ArmedBanditTest, TheSwingPlaysOncePerAttackAndStopsAtItsEnd) {
    ArmedBanditAI* ai = Bandit(2.9f);
    int swings = 0;
    bool held = false;
    for (int i = 0; i < 200 && ai->AIState() != State::Cooldown; ++i) {
        Step();
        const bool now = static_cast<bool>(ai->_swingFX);
        // Counts only the change from no effect to a live one, so a swing that lasts many frames
        // is one swing.
        if (now && !held) ++swings;
        held = now;
    }
    EXPECT_EQ(swings, 1);
    EXPECT_FALSE(static_cast<bool>(ai->_swingFX)) << "stopped at its end time";
    // The attack is over and its effect gone, so one is started by hand to give the ragdoll switch
    // something to stop.
    ai->_swingFX = Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::GangsterSwing, bandit->transform());
    ASSERT_TRUE(static_cast<bool>(ai->_swingFX));
    bandit->TransitionToRagdoll({0, 0, 0});
    EXPECT_FALSE(static_cast<bool>(ai->_swingFX)) << "and on a ragdoll switch";
}

TEST_F(ArmedBanditTest, StunsAreNeverApplied) {
    Bandit(2.9f);
    auto* stun = MakeObject("Stun")->AddComponent<Orvik::RuntimeFlow::AffectorStun>();
    // Both ways are checked: the question whether a stun can act, and the attempt to add it, which
    // must return nothing.
    EXPECT_FALSE(bandit->CanAffect(nullptr, stun));
    EXPECT_EQ(bandit->AddAffectorFrom(stun), nullptr);
}

}  // namespace
