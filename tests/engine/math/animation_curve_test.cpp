/*
 * Checks how a curve is evaluated between and outside its keys, and how its key list behaves when
 * edited. Values are worked out by hand from the cubic formula and compared with Evaluate. The
 * editing case is one long sequence, in which each step relies on the keys left by the one before.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include "engine/core/exception.h"
#include "engine/math/scalar.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, SegmentsAreCubicHermiteWithTangentsAsSlopes) {
    // Keys (0, 0, out 1) and (2, 4, in 3): over dt = 2 the tangent terms are 2 and 6.
    AnimationCurve curve{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 4.0f, 3.0f, 0.0f}};
    struct Row {
        float time, value;
    };
    // s = t / 2; v = (s^3 - 2s^2 + s) * 2 + (-2s^3 + 3s^2) * 4 + (s^3 - s^2) * 6
    const Row rows[] = {{0.0f, 0.0f}, {0.5f, 0.625f}, {1.0f, 1.5f}, {1.5f, 2.625f}, {2.0f, 4.0f}};
    // At t = 0.5, s is 0.25 and the three terms are 0.28125, 0.625 and -0.28125, which add up to
    // 0.625.
    for (const Row& r : rows) EXPECT_NEAR(curve.Evaluate(r.time), r.value, 1e-5f) << r.time;
}

TEST(AnimationCurveTest, ClampsOutsideTheKeysAndHandlesFewKeys) {
    AnimationCurve curve{{1.0f, 5.0f}, {3.0f, -1.0f}};
    EXPECT_EQ(curve.Evaluate(-10.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), -1.0f);
    EXPECT_EQ(curve.Evaluate(100.0f), -1.0f);
    // With no keys the result is 0; with one key it is that key's value at any time, whatever its
    // tangents.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ((AnimationCurve{{2.0f, 7.0f, 9.0f, 9.0f}}).Evaluate(-3.0f), 7.0f);
    EXPECT_EQ((AnimationCurve{{2.0f, 7.0f}}).Evaluate(30.0f), 7.0f);
}

TEST(AnimationCurveTest, PresetCurves) {
    AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(0.8f), 1.6f, 1e-6f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // Both tangents are 0, which leaves 3s^2 - 2s^3: at 0.25 that is 0.1875 - 0.03125.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.4f), 3.0f);
    // Start and end share one time, so a single key remains.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 5.0f).length(), 1);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueAsAStep) {
    AnimationCurve step{{0.0f, 1.0f, 0.0f, engine::Infinity}, {1.0f, 3.0f}};
    // Put through the cubic, an infinite slope would give no finite value, so the left key's value
    // holds until the next key's time.
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
}

TEST(AnimationCurveTest, KeysStaySortedThroughEdits) {
    AnimationCurve curve{{2.0f, 20.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    // Time 1 is already taken: -1 comes back and nothing is added.
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(curve.length(), 3);
    // Replacing the last key keeps its place; moving the first past the others re-sorts it.
    EXPECT_EQ(curve.MoveKey(2, Keyframe{2.0f, 5.0f}), 2);
    EXPECT_EQ(curve.Evaluate(9.0f), 5.0f);
    // The keys at 0, 1 and 2 become 1, 2 and 3, so the moved key ends up at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{3.0f, 30.0f}), 2);
    EXPECT_EQ(curve.keys().front().time, 1.0f);
    // A move onto another key's time keeps the old time.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.0f, 11.0f}), 0);
    // Time 2 belonged to another key, so the moved key stays at 1 but still takes the new value
    // 11.
    EXPECT_EQ(curve[0], (Keyframe{1.0f, 11.0f}));
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
    // Two keys are left, so index 2 is one past the end.
    EXPECT_THROW(curve.RemoveKey(2), engine::Exception);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe{}), engine::Exception);
}

}  // namespace
