/*
 * Checks the crusher thug, which alternates between two attacks told apart by _styleAttack: 0 is
 * the leap, with its hover and landing, and 1 is the charge along the ground. Some tests let the
 * AI play from its spawn, while others write _state, _styleAttack and _timer directly to begin in
 * the middle of an attack. They watch the hero's health, the landing circle and warning, the
 * ground telegraph, the range and the queue beside the hero. The template tests at the end check
 * which parts the loader insists on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "game/combat/affector_stun.h"
#include "game/enemies/crusher_thug_ai.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AffectorStun;
using Orvik::RuntimeFlow::CrusherThugAI;
using State = Orvik::RuntimeFlow::AI::State;

class CrusherThugTest : public MeleeFixture {
protected:
    // Replaces the fixture's crusher, so a test that makes several crushers must hold on to the
    // earlier ones itself.
    CrusherThugAI* Crusher(float x) {
        crusher = MakeKind(ItemID::CrusherThug, x);
        return crusher->GetComponent<CrusherThugAI>();
    }
    // Steps until the crusher is in that state and style; false when it never gets there.
    bool StepUntilIn(CrusherThugAI* ai, State state, int style, int frames) {
        return StepUntil([&] { return ai->AIState() == state && ai->_styleAttack == style; }, frames);
    }
    // The reference may be empty, which counts as not shown.
    bool Shown(const engine::Ref<engine::GameObject>& part) const { return part && part->activeSelf(); }
    static bool AimShown(CrusherThugAI* ai) { return ai->_groundAim->Particle()->gameObject()->activeSelf(); }

    Enemy* crusher = nullptr;
};

TEST_F(CrusherThugTest, TheLandingHitsAHeroUpToTheRadiusAlongXAndNotBeyond) {
    // The radius is 3 and its edge still hits: a gap of 3.0 hurts the hero, 3.01 does not.
    for (float gap : {3.0f, 3.01f}) {
        SCOPED_TRACE(gap);
        CrusherThugAI* ai = Crusher(5);
        ASSERT_TRUE(StepUntilIn(ai, State::Attack, 0, 120)) << "the hover over a standing hero ends";
        // Both are placed after the hover has ended, so the crusher no longer moves over the hero
        // and the gap along x is exactly the one being tested.
        crusher->transform()->SetPosition({0, 0, 1});
        hero->transform()->SetPosition({gap, 0, 1});
        const float before = HeroHealth();
        ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Move; }, 120));
        // The hero's own defences vary what a hit takes: hurt or untouched is the point.
        EXPECT_EQ(HeroHealth() < before, gap <= 3);
        EXPECT_EQ(Played("big_man_landing"), 1);
        EXPECT_FALSE(Shown(ai->_landingIndicator));
        EXPECT_FALSE(HasRange(crusher));
        EXPECT_NE(crusher->EnemyLayer(), nullptr) << "queued once down";
        engine::Destroy(crusher->gameObject());
        Step();
        // Each pass expects exactly one landing sound, so the count starts again from zero.
        engine::AudioManager::ClearRecords();
    }
}

TEST_F(CrusherThugTest, LandingOnTheHerosSpotItTakesTheSideWithFewerCrushersAndTheRightOnATie) {
    struct Case {
        int right, left;
        float facing;  // +1 joins the queue left of the hero
    };
    // With 1 right and 0 left, the left side has fewer, so the crusher joins it and faces +1
    // towards the hero. With 1 and 1 it takes the right and faces -1.
    for (const Case& c : {Case{0, 0, -1}, Case{1, 1, -1}, Case{1, 0, 1}, Case{0, 1, -1}, Case{2, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.right) + " right, " + std::to_string(c.left) + " left");
        std::vector<Enemy*> queued;
        for (int i = 0; i < c.right + c.left; ++i) {
            const bool right = i < c.right;
            Enemy* other = MakeKind(ItemID::CrusherThug, right ? 2.0f + i : -2.0f - i);
            // Switched off, so the neighbours stay in the queue they are given and do not leap
            // themselves.
            other->GetComponent<CrusherThugAI>()->SetEnabled(false);
            other->AddToCharacterLayer({right ? -1.0f : 1.0f, 0, 0}, false);
            queued.push_back(other);
        }
        // A hammer thug does not count.
        Enemy* thug = MakeKind(ItemID::BigFighter, -4);
        // Queued on the left in each case. If it counted, 1 right and 0 left would become a tie
        // and send the crusher to the right, failing that case.
        thug->GetComponent<Orvik::RuntimeFlow::AI>()->SetEnabled(false);
        thug->AddToCharacterLayer({1, 0, 0}, false);
        queued.push_back(thug);

        CrusherThugAI* ai = Crusher(5);
        // By then the landing is over and the side has been chosen.
        ASSERT_TRUE(StepUntil([&] { return ai->_isAttackDone; }, 200));
        EXPECT_EQ(crusher->Direction().x, c.facing);
        ASSERT_NE(crusher->EnemyLayer(), nullptr);
        // The queue's direction runs from the hero outwards, opposite to the way its members face:
        // a crusher facing -1 stands in queue +1.
        EXPECT_EQ(crusher->EnemyLayer()->direction, -static_cast<int>(c.facing));
        queued.push_back(crusher);
        for (Enemy* e : queued) {
            // Taken out of the queue before being destroyed, so the next case's counts start with
            // nobody in it.
            e->RemoveFromCharacterLayer();
            engine::Destroy(e->gameObject());
        }
        Step();
    }
}

TEST_F(CrusherThugTest, TheHoverEndsAtItsDrawnLengthUnderAMovingHeroAndSoonAfterCatchingAStandingOne) {
    CrusherThugAI* ai = Crusher(5);
    Step();
    EXPECT_FLOAT_EQ(crusher->Position().x, 0) << "straight over the hero";
    EXPECT_TRUE(Shown(ai->_landingIndicator));
    EXPECT_FALSE(Shown(ai->_landingWarning));
    // The circle is as wide as the landing reaches on both sides: twice the radius of 3.
    EXPECT_EQ(ai->_landingIndicator->transform()->localScale().x, 6);
    EXPECT_EQ(crusher->EnemyLayer(), nullptr);
    EXPECT_TRUE(HasRange(crusher));
    // Starts at 1 for the step already made above.
    int frames = 1;
    while (ai->AIState() == State::FindTarget && frames < 200) {
        Step();
        ++frames;
    }
    // Over a standing hero the hover ends after _timeToStopFollow, give or take two frames, well
    // before the full length checked below.
    EXPECT_NEAR(frames * (1 / 60.0f), ai->_timeToStopFollow, 2 / 60.0f);
    EXPECT_TRUE(Shown(ai->_landingWarning));
    EXPECT_FALSE(HasRange(crusher)) << "lifted at the hover's end";

    // Sends the same crusher through a second leap, this time over a hero who does not stand
    // still.
    ai->ResetState();
    ASSERT_TRUE(StepUntilIn(ai, State::FindTarget, 0, 120));
    float hovered = 0;
    float x = hero->Position().x;
    while (ai->AIState() == State::FindTarget && hovered < 6) {
        // The hero walks at 2 units a second, so the crusher never gets to hover over a standing
        // target and end early.
        x += 2 * static_cast<float>(engine::Time::deltaTime());
        hero->transform()->SetPosition({x, 0, 1});
        Step();
        hovered += crusher->DeltaTime();
        // The first 2.5 seconds are left out, to give the crusher time to catch up with him.
        if (hovered > 2.5f && ai->AIState() == State::FindTarget) {
            EXPECT_NEAR(crusher->Position().x, x, 0.1f) << "it keeps over him";
            const engine::Vector2 range = Range(crusher);
            // The range moves along with the hover, its left end one radius of 3 from the crusher.
            EXPECT_NEAR(range.x, crusher->Position().x - 3, 1e-4f);
        }
    }
    // The length is drawn between 3.6 and 4.4, and the 0.02 covers the one frame by which the
    // count can be off.
    EXPECT_GE(hovered, 3.6f - 0.02f);
    EXPECT_LE(hovered, 4.4f + 0.02f);
    EXPECT_EQ(ai->AIState(), State::Attack);
}

TEST_F(CrusherThugTest, AGroundChargeThatMeetsNothingStopsAfterItsLengthWithoutAHit) {
    CrusherThugAI* ai = Crusher(20);
    crusher->SetDirection({1, 0, 0});  // away from the hero
    // Written directly, so the test begins at the ground wind-up without a leap first.
    ai->_state = State::Charge;
    ai->_styleAttack = 1;
    ai->Aim(true);
    EXPECT_TRUE(AimShown(ai));
    const float before = HeroHealth();
    ASSERT_TRUE(StepUntilIn(ai, State::Attack, 1, 30));
    const float start = crusher->Position().x;
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Wait; }, 300));
    // The distance covered is measured from the frame the strike began. The slack of 0.06 is there
    // because the charge moves in whole frames.
    EXPECT_NEAR(crusher->Position().x - start, ai->_lenghtAttack, 0.06f);
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_FALSE(AimShown(ai));
    // The punch effect belongs to a hit, so a charge that meets nobody must not play it.
    EXPECT_EQ(Playing("PunchCrusher"), 0);
}

TEST_F(CrusherThugTest, AGroundChargeReachingTheHeroHitsHimOnce) {
    CrusherThugAI* ai = Crusher(3);
    ai->_state = State::Charge;
    ai->_styleAttack = 1;
    crusher->SetDirection({-1, 0, 0});
    ai->SetTarget(hero);
    const float before = HeroHealth();
    // Meeting the hero ends the charge in the same Wait that a full run ends in.
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Wait; }, 300));
    EXPECT_LT(HeroHealth(), before);
    EXPECT_EQ(Playing("PunchCrusher"), 1);
    const float after = HeroHealth();
    // Half a second more beside the hero, in which a repeated hit would show.
    Step(30);
    EXPECT_EQ(HeroHealth(), after) << "once";
    EXPECT_TRUE(StepUntilIn(ai, State::Charge, 0, 120)) << "then it leaps";
}

TEST_F(CrusherThugTest, StunsTakeOnlyOutsideTheAirborneStatesAndHideTheTelegraph) {
    struct Case {
        const char* name;
        State state;
        int style;
        float timer;
        bool stunned;
    };
    // The leap appears twice: at timer 0 it can still be stunned, at 0.5 it is already in the air
    // and cannot. The same goes for Attack, where style 0 is the landing and refuses the stun
    // while style 1 is the ground charge and takes it.
    const Case cases[] = {
        {"hover", State::FindTarget, 0, 0, false}, {"late leap", State::Charge, 0, 0.5f, false},
        {"landing", State::Attack, 0, 0, false},   {"early leap", State::Charge, 0, 0, true},
        {"pause", State::Wait, 1, 0, true},        {"step back", State::Move, 0, 0, true},
        {"wind-up", State::Charge, 1, 0, true},    {"ground charge", State::Attack, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrusherThugAI* ai = Crusher(2);
        ai->_state = c.state;
        ai->_styleAttack = c.style;
        ai->_timer = c.timer;
        // The state is forced rather than entered, so the ground charge's starting point has to be
        // filled in by hand.
        ai->_groundStartAttackPosition = crusher->Position();
        Step();
        // Makes sure that the frame just run has not moved the AI on, or the stun would be tried
        // in another state than the case names.
        ASSERT_EQ(ai->AIState(), c.state);
        // Turned on in each case, so that a stun which takes has a telegraph to hide.
        ai->Aim(true);
        auto* stun = MakeObject("Stun")->AddComponent<AffectorStun>();
        // A null result means that the crusher refused the stun.
        EXPECT_EQ(crusher->AddAffectorFrom(stun) != nullptr, c.stunned);
        if (c.stunned) {
            EXPECT_FALSE(AimShown(ai));
        }
        ai->Aim(false);
        engine::Destroy(crusher->gameObject());
        engine::Destroy(stun->gameObject());
        Step();
    }
}

TEST_F(CrusherThugTest, TheGroundChargeShrugsOffTheFinisherWaveAndThePauseDoesNot) {
    CrusherThugAI* ai = Crusher(20);
    crusher->SetDirection({1, 0, 0});
    ai->_state = State::Charge;
    ai->_styleAttack = 1;
    auto immune = [&] {
        // Read afresh on each call, as the list changes while the AI runs.
        const auto& types = ai->invulnerabilityTypes;
        return std::find(types.begin(), types.end(), "AbilityFinisherWaveWave") != types.end();
    };
    ASSERT_TRUE(StepUntilIn(ai, State::Attack, 1, 30));
    // One more frame in the new state before the list is read, here and again after the pause
    // begins.
    Step();
    EXPECT_TRUE(immune());
    ASSERT_TRUE(StepUntil([&] { return ai->AIState() == State::Wait; }, 300));
    Step();
    EXPECT_FALSE(immune());
}

TEST_F(CrusherThugTest, WhileTheAttackIsFrozenTheGroundTelegraphStaysHidden) {
    CrusherThugAI* ai = Crusher(20);
    crusher->FreezeAttack = true;
    ai->Aim(true);
    EXPECT_FALSE(AimShown(ai));
    crusher->FreezeAttack = false;
    // The same call shows the telegraph now, so the freeze alone kept it hidden.
    ai->Aim(true);
    EXPECT_TRUE(AimShown(ai));
}

class CrusherThugTemplateTest : public TemplateFixture {};

TEST_F(CrusherThugTemplateTest, ACrusherWithoutItsCircleWarningOrTelegraphIsRefusedNamingIt) {
    const std::string circle = R"("_landingIndicator": "#")";
    const std::string warning = R"("_landingWarning": "#")";
    const std::string aim = R"("_groundAim": "#:ThugAim")";
    struct Case {
        std::string fields, error;
    };
    // Each case leaves out one of the three parts, and the message must name both the part and its
    // field.
    const Case cases[] = {
        {warning + ", " + aim, "gives its CrusherThugAI no landing circle (_landingIndicator)"},
        {circle + ", " + aim, "gives its CrusherThugAI no landing warning (_landingWarning)"},
        {circle + ", " + warning, "gives its CrusherThugAI no ground telegraph (_groundAim)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // ThugAim comes along as a behaviour in each case, including the one without _groundAim,
        // so it is the missing field that is refused and not a missing component.
        const std::string what =
            RefusalOf(R"({"type": "ThugAim"}, {"type": "CrusherThugAI", )" + c.fields + "}");
        EXPECT_NE(what.find("the template \"Broken\" of Fighter " + c.error), std::string::npos) << what;
    }
    EXPECT_EQ(RefusalOf(R"({"type": "ThugAim"}, {"type": "CrusherThugAI", )" + circle + ", " + warning +
                        ", " + aim + "}"),
              "loaded");
}

}  // namespace
