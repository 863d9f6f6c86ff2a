/*
 * Checks the scalar helpers at the inputs where implementations tend to differ: halves, signed
 * zeros, reversed or empty ranges, wrapped angles and a time step of zero. Most checks are exact,
 * and the tables of rows pair an input with its wanted result.
 */
#include "engine/math/scalar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(ScalarTest, RoundToIntSendsHalvesToTheEvenInteger) {
    struct Row {
        float in;
        int out;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. Values beyond the int range
    // stop at its ends and NaN gives 0, since a plain cast of any of these is undefined in C++.
    const Row rows[] = {{0.5f, 0},       {1.5f, 2},        {2.5f, 2},         {-0.5f, 0},
                        {-1.5f, -2},     {-2.5f, -2},      {2.6f, 3},         {-2.4f, -2},
                        {25.0f / 10, 2}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {NAN, 0}};
    for (const Row& r : rows) EXPECT_EQ(engine::RoundToInt(r.in), r.out) << r.in;
    EXPECT_EQ(engine::FloorToInt(-0.5f), -1);
    EXPECT_EQ(engine::CeilToInt(-0.5f), 0);
    EXPECT_EQ(engine::Round(3.5f), 4.0f);
}

TEST(ScalarTest, ApproximatelyUsesAMillionthOfTheLargerMagnitude) {
    struct Row {
        float a, b;
        bool equal;
    };
    // At 1 the tolerance is about 0.000001, at 1000000 it is about 1. Next to zero a relative
    // tolerance vanishes, so 1e-7 differs from 0, while the tiny 1e-44 must still count as equal.
    const Row rows[] = {
        {1.0f, 1.0000005f, true},
        {1.0f, 1.000002f, false},
        {1000000.0f, 1000000.5f, true},
        {1000000.0f, 1000002.0f, false},
        {0.0f, 0.0f, true},
        {-0.0f, 0.0f, true},
        {0.0f, 1e-7f, false},
        {0.0f, 1e-44f, true},
        {-2.0f, 2.0f, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(engine::Approximately(r.a, r.b), r.equal) << r.a << " ~ " << r.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(engine::Approximately(r.b, r.a), r.equal) << r.b << " ~ " << r.a;
    }
}

TEST(ScalarTest, SignClampAndLerpEdges) {
    EXPECT_EQ(engine::Sign(0.0f), 1.0f);
    EXPECT_EQ(engine::Sign(-0.0f), 1.0f);
    EXPECT_EQ(engine::Sign(-3.0f), -1.0f);
    EXPECT_EQ(engine::Clamp(5.0f, 3.0f, 1.0f), 1.0f);  // a reversed range is defined: min test first
    // 0 is below the first bound, 3, and is raised to it before the second bound is looked at.
    EXPECT_EQ(engine::Clamp(0.0f, 3.0f, 1.0f), 3.0f);
    EXPECT_EQ(engine::Clamp(-4, 0, 10), 0);
    EXPECT_EQ(engine::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(engine::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(engine::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would divide by zero; the answer is defined as 0.
    EXPECT_EQ(engine::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(engine::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    // The 0.1 left is less than the step of 0.3, so it lands on the target exactly.
    EXPECT_EQ(engine::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
}

TEST(ScalarTest, RepeatPingPongAndAngles) {
    EXPECT_FLOAT_EQ(engine::Repeat(7.5f, 3.0f), 1.5f);
    // Negative input wraps upwards: -1 + 3 = 2, where fmod would give -1.
    EXPECT_FLOAT_EQ(engine::Repeat(-1.0f, 3.0f), 2.0f);
    // The value climbs to 3 and comes back, so 4 gives 2; the cycle is 6 long, so 7 gives 1.
    EXPECT_FLOAT_EQ(engine::PingPong(4.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(engine::PingPong(7.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(engine::DeltaAngle(350.0f, 10.0f), 20.0f);
    // 540 wraps to a half turn, which is reported as 180 and not -180.
    EXPECT_FLOAT_EQ(engine::DeltaAngle(0.0f, 540.0f), 180.0f);
    // The short way from 350 to 10 is +20, and half of it gives 360; the result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(engine::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(engine::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
}

TEST(ScalarTest, SmoothDampApproachesWithoutOvershootAndIgnoresZeroTime) {
    float x = 0.0f, velocity = 0.0f, previous = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // velocity is both read and written, so it must be carried from call to call. The 200
        // steps cover 3.3 seconds, about eleven smoothing times.
        x = engine::SmoothDamp(x, 10.0f, velocity, 0.3f, engine::Infinity, 1.0f / 60.0f);
        EXPECT_LE(x, 10.0f);
        EXPECT_GE(x, previous);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);

    float capped = 0.0f, cappedVelocity = 0.0f;
    capped = engine::SmoothDamp(capped, 100.0f, cappedVelocity, 0.1f, 2.0f, 0.5f);
    // At a speed of 2 over 0.5 seconds the move may be 1 at most, though the target is 100 away.
    EXPECT_LE(capped, 1.0f + 1e-4f);  // at most maxSpeed * dt

    float still = engine::SmoothDamp(3.0f, 3.0f, velocity, 0.3f, engine::Infinity, 0.0f);
    EXPECT_EQ(still, 3.0f);
    // Dividing a move by a zero time step would leave NaN in velocity and spoil the calls that
    // follow, so the velocity is checked as well as the position.
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
