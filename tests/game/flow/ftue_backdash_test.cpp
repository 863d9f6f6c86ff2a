/*
 * Checks the tutorial that teaches the back-off against a hammer thug: the game slows late in the
 * wind-up, the thug is held for a left tap, then let go to strike. Tests write the thug's state,
 * timer and reach directly and step once so that the tutorial sees them, then send taps through
 * the controls. The order matters: the slow-down comes from the wind-up's progress, and the prompt
 * follows only when the hero is also in reach. A round can repeat until the thug dies, which is
 * what saves the stage.
 */
#include "game/flow/ftue_backdash.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "game/combat/punch_attack.h"
#include "game/enemies/thug_ai.h"
#include "game/enemies/thug_aim.h"
#include "tests/game/flow/tutorial_fixture.h"

namespace {

using Orvik::RuntimeFlow::FTUEBackdash;
using Orvik::RuntimeFlow::ThugAI;

class FTUEBackdashTest : public TutorialFixture {
protected:
    // A later first session (the first fight done) with the tutorial made as a big fighter's spawn
    // makes it, and a hammer thug 3 to the right, walking in, whose wind-up lasts 1 s.
    void Begin() {
        Start(4, FTUEState::FIRST_SESSION, true);
        // Made before the foe, as the tutorial is meant to find its partner by itself; the tests
        // check rightEnemy for that.
        tutorial = engine::GameObject::Create("FTUEBackdash", location->Runtime()->transform())
                       ->AddComponent<FTUEBackdash>();
        thugEnemy = MakeFoe<ThugAI>(3);
        thug = dynamic_cast<ThugAI*>(thugEnemy->AI());
        engine::GameObject* aim = MakeObject("Aim", thugEnemy->transform());
        // The aim gets a playing particle system so that its pause during the prompt can be seen.
        thug->_aim = aim->AddComponent<ThugAim>();
        thug->_aim->_particleSystem = aim->AddComponent<engine::ParticleSystem>();
        thug->_aim->_particleSystem->Play();
        // With one second of wind-up, progress and timer have the same value.
        thug->_durationCharger = 1;
        Step();
    }
    // The wind-up at that progress.
    void WindUp(float progress) {
        // State and timer are set together before the step, so the tutorial sees the wind-up at
        // this progress in its next update.
        SetState(thugEnemy, State::Charge);
        thug->_timer = progress * thug->_durationCharger;
        Step();
    }
    // Slowed late in the wind-up, then prompted with the hero in the thug's reach.
    void Prompted() {
        // 0.9 is past the 0.8 at which the game slows, and a reach of 5 covers the hero 3 away.
        // The ASSERT ends only this helper, not the test that called it.
        WindUp(0.9f);
        thug->_distanceAttack = 5;
        Step();
        ASSERT_TRUE(tutorial->wasIndicationLeft);
    }
    // Gives 0 when the current attack is no PunchAttack; the caller asserts a positive length, so
    // that case fails there.
    float BackdashDuration() const {
        auto* punch = dynamic_cast<Orvik::RuntimeFlow::PunchAttack*>(hero->GetCurrentAttack());
        return punch ? punch->BackdashDuration() : 0;
    }

    FTUEBackdash* tutorial = nullptr;
    Enemy* thugEnemy = nullptr;
    ThugAI* thug = nullptr;
};

TEST_F(FTUEBackdashTest, LateInTheWindUpTheGameDropsToAFifthAndInReachTheThugHoldsForTheLeftTap) {
    Begin();
    EXPECT_EQ(tutorial->rightEnemy.get(), thugEnemy);

    WindUp(0.8f);
    Step(3);
    EXPECT_FLOAT_EQ(Request(), 1) << "no slow-down at 0.8";
    WindUp(0.81f);
    Step();
    EXPECT_FLOAT_EQ(Request(), 0.2f) << "at once";
    EXPECT_FALSE(tutorial->wasIndicationLeft) << "the hero is out of the thug's reach";
    EXPECT_FALSE(thug->waitForAttack);

    // Only the reach changes here, so the prompt can have no other cause.
    thug->_distanceAttack = 5;
    Step();
    EXPECT_TRUE(tutorial->wasIndicationLeft);
    EXPECT_EQ(controls->wantedDirection, V(-1, 0));
    EXPECT_TRUE(thug->waitForAttack);
    EXPECT_FALSE(Shown(controls->rightPanel));
    EXPECT_TRUE(Shown(controls->leftPanel));
    EXPECT_TRUE(thug->_aim->Particle()->isPaused());
    Step(30);
    EXPECT_FLOAT_EQ(Request(), 0.2f) << "held at 0.2 while prompted";
}

TEST_F(FTUEBackdashTest, AfterTheLeftTapTheThugIsHeldForTheBackOffsLengthOfGameTimeThenReleased) {
    Begin();
    Prompted();
    const float backoff = BackdashDuration();
    ASSERT_GT(backoff, 0);
    controls->DirectionChange({-1, 0});
    EXPECT_TRUE(tutorial->leftBackdashFinished);
    EXPECT_TRUE(tutorial->needWait);
    EXPECT_TRUE(Shown(controls->rightPanel));
    EXPECT_TRUE(Shown(controls->leftPanel));
    EXPECT_EQ(controls->wantedDirection, V(0, 0));

    // Counted in the game's own frame time, which the time scale slows twice.
    double held = 0;
    // At most 600 frames, so a thug that is not released fails the check below and does not hang
    // the test.
    for (int frame = 0; frame < 600 && thug->waitForAttack; ++frame) {
        Step();
        held += location->Runtime()->DeltaTime();
    }
    EXPECT_FALSE(thug->waitForAttack);
    EXPECT_NEAR(held, backoff, 2.0 / 60);
    StepReal(0.5);
    EXPECT_FLOAT_EQ(Request(), 1) << "the tap brought the game back";

    // The strike's end opens the next round; the stage waits for the thug's death.
    thug->OnAttackEnd.Invoke();
    // Both flags are cleared so that the next wind-up can prompt anew; a finished strike alone
    // does not save the stage.
    EXPECT_FALSE(tutorial->wasIndicationLeft);
    EXPECT_FALSE(tutorial->leftBackdashFinished);
    EXPECT_FALSE(Inventory::Instance()->ftueStages.Value().backdash);
    Prompted();
    EXPECT_TRUE(thug->waitForAttack) << "held again in the second round";
}

TEST_F(FTUEBackdashTest, TheHeroTurnsOnceOnlyWhenItsLastTapFacesTheSameWayAsTheThug) {
    const struct {
        int lastTap;
        bool turns;
    } cases[] = {{-1, true}, {1, false}};
    // The thug stands on the right and walks in, so it faces left. A last tap of -1 faces the same
    // way, and the hero turns to look right; a last tap of 1 already faces the thug and the look
    // stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastTap);
        Begin();
        hero->DoAction({c.lastTap, 0});
        // Lets the tap's action play out, so that the look taken below is a settled one.
        Step(40);
        ASSERT_EQ(hero->Direction(), V(c.lastTap, 0));
        const V looked = hero->DirectionLook();
        Prompted();
        Step();
        EXPECT_EQ(hero->DirectionLook(), c.turns ? V(-c.lastTap, 0) : looked);
        EXPECT_FALSE(tutorial->needChangeDirection);
    }
}

TEST_F(FTUEBackdashTest, OnlyTheThugsDeathSavesTheStageAndEndsTheTapHandling) {
    Begin();
    Prompted();
    controls->DirectionChange({-1, 0});
    EXPECT_FALSE(Inventory::Instance()->ftueStages.Value().backdash);

    thugEnemy->SetIsDead(true);
    EXPECT_TRUE(Inventory::Instance()->ftueStages.Value().backdash);
    EXPECT_NE(LineOf("AnalyticsAggregator: LogToAmp Ftue_finish"), -1);
    // Gives the tap's return to full speed time to finish, so that it cannot overwrite the value
    // set next.
    StepReal(0.6);
    // A tap that was still heard would bring the request back to 1, as in the test of the left
    // tap; staying at 0.5 shows that nobody listens.
    TimeManager::Instance()->SetTimeScale("FTUE", 0.5f);
    controls->DirectionChange({1, 0});
    StepReal(0.6);
    EXPECT_FLOAT_EQ(Request(), 0.5f) << "taps are no longer heard";
}

TEST_F(FTUEBackdashTest, APartnerThatIsNoHammerThugLogsTheSlowDownsMarkerAndIsNeverPrompted) {
    Start(4, FTUEState::FIRST_SESSION, true);
    tutorial = engine::GameObject::Create("FTUEBackdash", location->Runtime()->transform())
                   ->AddComponent<FTUEBackdash>();
    // The tutorial still takes this foe as its partner; its kind matters only once it winds up.
    Enemy* other = MakeFoe(1);
    Step();
    EXPECT_EQ(tutorial->rightEnemy.get(), other);
    EXPECT_EQ(LineOf("_131"), -1) << "walking in is no failure";
    // The same state that starts the slow-down for a thug. Here it leaves the marker in the log,
    // and the game stays at full speed with no direction asked for.
    SetState(other, State::Charge);
    Step(3);
    EXPECT_NE(LineOf("FTUEBackdash: Foe is not a hammer thug_131"), -1);
    EXPECT_EQ(controls->wantedDirection, V(0, 0));
    EXPECT_FLOAT_EQ(Request(), 1);
}

}  // namespace
