/*
 * Follows a thrower's rocket from its first warning, during which it homes on the hero's x,
 * through the second warning to the blast. Rocket() takes one straight from the pool and starts
 * it, so a test can control a single rocket without waiting for a throw; the first test lets a
 * launcher fire instead. The tests then move the hero, step frames and read the rocket's position,
 * the moment the second warning shows, and the hero's health.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/utility/pool.h"
#include "game/enemies/rocket_thug_ai.h"
#include "game/enemies/rocket_thug_rocket.h"
#include "game/ui/widget_wave.h"
#include "tests/game/enemies/thrower_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::RocketThugAI;
using Orvik::RuntimeFlow::RocketThugRocket;
using State = AI::State;

class RocketThrowerTest : public ThrowerFixture {
protected:
    // A rocket put in play by a thrower that fires nothing itself, with a long first warning.
    RocketThugRocket* Rocket(float xOffset = 0) {
        // The thrower is made once, lends its rocket template and is passed to Init(); disabled,
        // it adds no rockets of its own.
        if (!thrower) Launcher<RocketThugAI>(ItemID::RocketThug1, 30)->SetEnabled(false);
        auto* ai = thrower->GetComponent<RocketThugAI>();
        auto* rocket = Pool::Instance()->Get(ai->_rocketTemplate.get())->GetComponent<RocketThugRocket>();
        rocket->_firstNotificationTime = 5;
        rocket->Init(15, xOffset, thrower);
        return rocket;
    }
    static bool SecondWarning(RocketThugRocket* rocket) {
        return rocket->_secondNotification[0]->activeSelf();
    }
    // Frames until the second warning shows.
    int FramesToSecondWarning(RocketThugRocket* rocket, int limit) {
        int frames = 0;
        // If the warning never shows, the limit itself is returned, and the caller's check on the
        // frame count fails.
        while (!SecondWarning(rocket) && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(RocketThrowerTest, ThreeRocketsFiredTogetherStartAtTheHeroAndAnOffsetToEachSide) {
    RocketThugAI* ai = Launcher<RocketThugAI>(ItemID::RocketThug3, 4);
    ASSERT_TRUE(StepUntil([&] { return ai->_isAttackDone; }, 60));
    const std::vector<float> xs = Xs<RocketThugRocket>();
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_FLOAT_EQ(xs[0], -ai->_xOffset);
    EXPECT_FLOAT_EQ(xs[1], 0);
    EXPECT_FLOAT_EQ(xs[2], ai->_xOffset);
    EXPECT_EQ(Played("launcher_rocket"), 4) << "one per rocket and one from the launcher";
    EXPECT_EQ(Playing("RocketThugShoot"), 1);
    EXPECT_EQ(Playing("GrenadeThugShootExplosion"), 1);
}

TEST_F(RocketThrowerTest, OverAStillHeroItSnapsOnRestsAndMovesOnAfterItsRestTime) {
    RocketThugRocket* rocket = Rocket();
    Step();
    // Within one step of the goal: put on it exactly.
    hero->transform()->SetPosition({0.03f, 0, 1});
    Step();
    EXPECT_FLOAT_EQ(rocket->transform()->position().x, 0.03f);
    const int frames = FramesToSecondWarning(rocket, 300);
    // The rest time is 0.3 s, which is 18 frames at 60 a second; had the rest not counted, the
    // first warning would have run for 300.
    EXPECT_NEAR(frames, 0.3f * 60, 2) << "long before the first warning's 5 s";
}

TEST_F(RocketThrowerTest, UnderAHeroOnAPlatformItNeverSnapsAndHomesForTheWholeFirstWarning) {
    AddPlatform(-5, 5, 1.5f);
    hero->transform()->SetPosition({0, 1.5f, 1});
    RocketThugRocket* rocket = Rocket();
    rocket->_firstNotificationTime = 1;
    const int frames = FramesToSecondWarning(rocket, 300);
    EXPECT_NEAR(frames, 60, 2);
    // Rest time does not build up here, so the 1 s warning runs its full 60 frames. The rocket
    // itself stays at street level.
    EXPECT_EQ(rocket->timeWithoutMoving, 0);
    EXPECT_FLOAT_EQ(rocket->transform()->position().y, 0);
    EXPECT_FLOAT_EQ(rocket->upNotificationRoots[0]->position().y, 1.5f)
        << "its warning shows on the platform";
}

TEST_F(RocketThrowerTest, ItHomesWithAccelerationAndItsFourRadiusRangeFollowsIt) {
    RocketThugRocket* rocket = Rocket(5);
    rocket->_accelerationTime = 0.5f;
    hero->transform()->SetPosition({-10, 0, 1});
    Step();
    float last = rocket->transform()->position().x;
    float lastStep = 0;
    // The goal is -10 + 5 = -5 and the rocket starts at 5. The 21 frames stepped in all take 0.35
    // s, within the 0.5 s of acceleration, so each step must be longer than the one before.
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        const float x = rocket->transform()->position().x;
        EXPECT_GT(last - x, lastStep) << "towards the hero's x + 5, speeding up";
        lastStep = last - x;
        last = x;
    }
    const engine::Vector2 range = hero->TossForbidden().at(rocket->gameObject()->GetInstanceID());
    // The range reaches two blast radii to each side of the rocket's present x and is kept under
    // the rocket's instance id.
    EXPECT_FLOAT_EQ(range.x, last - 2 * rocket->_explosionRadius);
    EXPECT_FLOAT_EQ(range.y, last + 2 * rocket->_explosionRadius);
}

TEST_F(RocketThrowerTest, WithoutAccelerationTimeItHomesAtFullSpeedFromTheFirstFrame) {
    RocketThugRocket* rocket = Rocket(5);
    rocket->_accelerationTime = 0;
    hero->transform()->SetPosition({-10, 0, 1});
    Step();
    EXPECT_NEAR(5 - rocket->transform()->position().x, rocket->_movingSpeed / 60, 1e-4f);
}

TEST_F(RocketThrowerTest, APassedWaveEndsTheHomingAndTheBlastHitsNobody) {
    RocketThugRocket* rocket = Rocket();
    Step(3);
    // 99 is a mark that has to survive the blast; unchanged health alone would not rule out a hit
    // that took nothing.
    hero->currentDamage.Change(99);
    const float before = HeroHealth();
    Orvik::UI::WidgetWave::OnWavePassed.Invoke();
    Step(2);
    EXPECT_TRUE(SecondWarning(rocket));
    StepSeconds(0.6f);
    EXPECT_EQ(Played("launcher_explosion"), 1);
    EXPECT_EQ(Playing("GrenadeThugExplosion"), 1);
    EXPECT_EQ(HeroHealth(), before);
    EXPECT_EQ(hero->currentDamage.Value(), 99) << "no hit at all";
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_FALSE(HasRangeOf(*rocket->gameObject()));
    EXPECT_EQ(Zones(), 0u);
}

TEST_F(RocketThrowerTest, ItsBlastHurtsTheHeroItRestsOn) {
    RocketThugRocket* rocket = Rocket();
    rocket->_firstNotificationTime = 0.2f;
    const float before = HeroHealth();
    // One second covers the 0.2 s first warning, the second warning and the blast.
    StepSeconds(1);
    EXPECT_LT(HeroHealth(), before);
}

}  // namespace
