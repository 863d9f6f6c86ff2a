/*
 * Checks callbacks and value changes that run over several frames on behalf of an owner component.
 * Tests start a wait or a lerp, step frames of 1/60 s, and look at when the callback ran or which
 * values were written. Conditions and lerps begin on fixed steps of 0.02 s, which do not happen at
 * time scale 0, so the order of SetTimeScale and Step decides what can progress. Killing a waiter,
 * or deactivating the owner, ends the work early.
 */
#include "game/core/utility/waiters.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

namespace {

using Waiters::UpdateModes;

class WaitersTest : public AppFixture {
protected:
    // Has an object to itself, so a test can deactivate or destroy it without touching anything
    // else.
    engine::Behaviour& owner = *MakeObject("owner")->AddComponent<engine::Behaviour>();
    float value = 10;
    std::vector<float> values;
    // The lerp does not write before the first fixed step, so a test can still choose the mode
    // with SetUpdate on the returned handle. Each write goes to value and is recorded in values.
    std::shared_ptr<Waiters::Lerper> LerpTo(float target, float duration) {
        return Waiters::Lerp(
            owner, [this] { return value; },
            [this](float v) {
                value = v;
                values.push_back(v);
            },
            target, duration);
    }
};

TEST_F(WaitersTest, WaitForRunsAtOnceWhenConditionAlreadyHolds) {
    bool ran = false;
    Waiters::WaitFor(
        owner, [] { return true; }, [&] { ran = true; });
    // No Step comes before this: the callback has to run inside WaitFor.
    EXPECT_TRUE(ran);
}

TEST_F(WaitersTest, WaitForTestsAgainOnlyAfterFixedStepsSoNotWhilePaused) {
    int tests = 0;
    bool open = false, ran = false;
    Waiters::WaitFor(
        owner,
        [&] {
            ++tests;
            return open;
        },
        [&] { ran = true; });
    EXPECT_EQ(tests, 1);
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(tests, 1);
    open = true;
    engine::Time::SetTimeScale(1);
    // One frame of 1/60 s is about 0.0167 s, short of 0.02; two make 0.033 and so hold one fixed
    // step.
    Step(2);  // the first frame at scale 1 holds less than one fixed step
    EXPECT_TRUE(ran);
}

TEST_F(WaitersTest, WaitZeroRunsInTheNextFrameAndScaledWaitsStandStillAtScaleZero) {
    int64_t ranIn = -1;
    Waiters::Wait(owner, 0, [&] { ranIn = engine::Time::frameCount(); });
    // Still -1: even a wait of 0 must not call back from inside Wait.
    EXPECT_EQ(ranIn, -1);
    Step();
    EXPECT_EQ(ranIn, 1);

    bool late = false;
    Waiters::Wait(owner, 0.05f, [&] { late = true; });
    engine::Time::SetTimeScale(0);
    Step(30);
    EXPECT_FALSE(late);
    engine::Time::SetTimeScale(1);
    // 0.05 s is three frames of 1/60 s; the fourth leaves room for rounding.
    Step(4);
    EXPECT_TRUE(late);
}

TEST_F(WaitersTest, KilledWaitNeverCallsBackAndKillAfterTheOwnerIsGoneDoesNothing) {
    bool ran = false;
    auto waiter = Waiters::Wait(owner, 0.1f, [&] { ran = true; });
    auto later = Waiters::WaitFor(
        owner, [] { return false; }, nullptr);
    waiter->Kill();
    Step(20);
    EXPECT_FALSE(ran);
    // The reference to the owner is dead from here on; the handle is shared, so Kill can still be
    // called on it.
    engine::DestroyImmediate(owner.gameObject());
    later->Kill();
    Step();
}

TEST_F(WaitersTest, FixedStepLerpSetsOneValuePerFixedStepEndingExactlyOnTheTarget) {
    auto lerp = LerpTo(3.3f, 1.0f);
    EXPECT_TRUE(values.empty());  // the first step waits for a fixed step
    Step(70);                     // a little over a second of 1/60 s frames
    // About a second: 0.02 summed in floats may fall just short of 1 after 50 steps.
    ASSERT_NEAR(static_cast<double>(values.size()), 50, 1);
    // The value falls from 10 to 3.3, so it is the reversed sequence that must be in ascending
    // order.
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    EXPECT_EQ(values.back(), 3.3f);
    // The first step covers 0.02 of the 1 s: 10 - 6.7 x 0.02 = 9.866.
    EXPECT_NEAR(values.front(), 10 + (3.3f - 10) * 0.02f, 1e-5);
    EXPECT_FALSE(lerp->current.IsRunning());
}

TEST_F(WaitersTest, LerpsOnGameTimeMakeNoProgressAtScaleZero) {
    for (UpdateModes mode : {UpdateModes::FixedStep, UpdateModes::PerFrame}) {
        value = 0;
        values.clear();
        engine::Time::SetTimeScale(0);
        Step();
        LerpTo(1, 0.5f)->SetUpdate(mode);
        Step(20);
        // Writes are allowed while paused as long as they repeat the start value, so the loop also
        // passes when there are none.
        for (float v : values) EXPECT_EQ(v, 0.0f) << engine::EnumToString(mode);
        engine::Time::SetTimeScale(1);
        Step(40);
        EXPECT_EQ(value, 1.0f) << engine::EnumToString(mode);
    }
}

TEST_F(WaitersTest, RealtimeLerpRunsOnWhilePaused) {
    engine::Time::SetTimeScale(0);
    Step();
    value = 0;
    LerpTo(1, 0.1f)->SetUpdate(UpdateModes::Realtime);
    // The first step is a fixed step, which a paused game never makes.
    Step(5);
    EXPECT_TRUE(values.empty());
    engine::Time::SetTimeScale(1);
    // Two running frames give the one fixed step needed to begin. The ten paused frames after it
    // last about 0.17 s of real time, enough for the 0.1 s lerp.
    Step(2);
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(WaitersTest, LerpWhoseOwnerIsDeactivatedHalfWayLeavesTheValueWhereItWas) {
    value = 0;
    LerpTo(1, 1.0f);
    Step(30);
    const float halfWay = value;
    EXPECT_GT(halfWay, 0.3f);
    EXPECT_LT(halfWay, 0.7f);
    // Deactivation ends the lerp, and activating the owner again does not resume it: 60 more
    // frames leave the value where it stood.
    owner.gameObject()->SetActive(false);
    owner.gameObject()->SetActive(true);
    Step(60);
    EXPECT_EQ(value, halfWay);
}

TEST_F(WaitersTest, LerpWithoutAPositiveDurationReachesTheTargetInOneStep) {
    for (float duration : {0.0f, -1.0f}) {
        value = 0;
        values.clear();
        LerpTo(2, duration);
        Step(3);
        // Three frames hold two fixed steps, so a second write would show up here as an extra
        // entry.
        EXPECT_EQ(values, std::vector<float>{2.0f}) << duration;
    }
}

}  // namespace
