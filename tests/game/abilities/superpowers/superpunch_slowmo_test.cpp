/*
 * Steps enemies through the slow-down and the return to full speed, and the scene's shade through
 * a fade and its timed return. Linear curves of one second make progress follow elapsed time, so
 * values can be checked part of the way. The slow-down runs from 1 to 0.35 and EndSlow runs back;
 * starting either one first finishes whatever is still running.
 */
#include "game/abilities/superpowers/superpunch_slowmo.h"

#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::SuperpunchFade;
using Orvik::RuntimeFlow::SuperpunchSlowmo;
using EnemyID = Orvik::Data::EnemiesData::ItemID;

class SuperpunchSlowmoTest : public SuperPunchFixture {
protected:
    SuperpunchSlowmoTest() {
        Boot();
        // With a straight line, half a second gives about 1 - 0.65 x 0.5 = 0.675, well inside the
        // bounds the first test asks for.
        slowmo.slowmoTransitionCurve = slowmo.unslowTransitionCurve =
            engine::AnimationCurve::Linear(0, 0, 1, 1);
        slowmo.ignoringEnemies = {EnemyID::BigFighter};
        fighter = AddEnemy(3);
        boss = AddEnemy(4);
        // This key is on the ignore list above, so the enemy has to stay at 1 throughout.
        boss->_key = EnemyID::BigFighter;
        dead = AddEnemy(5);
        dead->SetIsDead(true);
    }

    SuperpunchSlowmo slowmo;
    Enemy* fighter = nullptr;
    Enemy* boss = nullptr;
    Enemy* dead = nullptr;
};

TEST_F(SuperpunchSlowmoTest, ARestartCompletesTheRunningTransitionFirstAndLeavesIgnoredAndDeadEnemiesAlone) {
    slowmo.StartSlow();
    StepSeconds(0.5);
    const float halfway = fighter->SuperTimeScale();
    EXPECT_GT(halfway, 0.35f);
    EXPECT_LT(halfway, 1);
    Enemy* late = AddEnemy(6);
    Step();
    EXPECT_LT(late->SuperTimeScale(), 1) << "an enemy that spawns meanwhile joins the transition";

    slowmo.StartSlow();
    EXPECT_FLOAT_EQ(fighter->SuperTimeScale(), 0.35f) << "the first slow-down completed";
    Step();
    EXPECT_GT(fighter->SuperTimeScale(), 0.9f) << "the second starts from 1";

    // The second slow-down is one step old here. EndSlow takes it to 0.35 at once and climbs from
    // there, not from the value just reached.
    slowmo.EndSlow();
    EXPECT_FLOAT_EQ(fighter->SuperTimeScale(), 0.35f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(fighter->SuperTimeScale(), 1);
    EXPECT_FLOAT_EQ(late->SuperTimeScale(), 1);
    EXPECT_FLOAT_EQ(boss->SuperTimeScale(), 1);
    EXPECT_FLOAT_EQ(dead->SuperTimeScale(), 1);
}

TEST_F(SuperpunchSlowmoTest, EmptyCurvesLeaveTheEnemiesWhereEachTransitionStarts) {
    // This one has neither curves nor an ignore list. Without a curve there is no progress, so
    // slowing stays at its start of 1 and the return stays at its start of 0.35.
    SuperpunchSlowmo flat;
    flat.StartSlow();
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(fighter->SuperTimeScale(), 1);
    flat.EndSlow();
    StepSeconds(1.2);
    EXPECT_FLOAT_EQ(fighter->SuperTimeScale(), 0.35f);
}

TEST_F(SuperpunchSlowmoTest, AFadeWithARestoreTimerComesBackByItselfAndIgnoresRestoreAll) {
    auto shade = [] { return engine::Shader::GetGlobalFloat(Runtime::GLOBAL_SHADE_R); };
    SuperpunchFade fade;
    fade.fadeCurve = fade.restoreCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    fade.hasRestoreTimer = true;
    fade.restoreTimer = 2;
    fade.FadeAllRuntime();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(shade(), 0.35f);
    // With a restore timer set, this call must change nothing: the shade is still 0.35 at 1.5 s.
    // It has risen by 3.1 s and is back at 1 by 4.1 s.
    fade.RestoreAllRuntime();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(shade(), 0.35f);
    StepSeconds(1.6);
    EXPECT_GT(shade(), 0.35f);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(shade(), 1);
}

}  // namespace
}  // namespace super_punch_test
