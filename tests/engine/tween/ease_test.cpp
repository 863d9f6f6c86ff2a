#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Ease;
using engine::EvaluateEase;

struct EaseCase {
    Ease ease;
    double middle;  // the value at half time
};

// Middle values from the closed forms (Back overshoot 1.70158, Elastic amplitude 1, period 0.3).
const EaseCase kCases[] = {
    {Ease::Linear, 0.5},
    {Ease::InSine, 0.2928932188},
    {Ease::OutSine, 0.7071067812},
    {Ease::InOutSine, 0.5},
    {Ease::InQuad, 0.25},
    {Ease::OutQuad, 0.75},
    {Ease::InOutQuad, 0.5},
    {Ease::InCubic, 0.125},
    {Ease::OutCubic, 0.875},
    {Ease::InOutCubic, 0.5},
    {Ease::InQuart, 0.0625},
    {Ease::OutQuart, 0.9375},
    {Ease::InOutQuart, 0.5},
    {Ease::InQuint, 0.03125},
    {Ease::OutQuint, 0.96875},
    {Ease::InOutQuint, 0.5},
    {Ease::InExpo, 0.03125},
    {Ease::OutExpo, 0.96875},
    {Ease::InOutExpo, 0.5},
    {Ease::InCirc, 0.1339745962},
    {Ease::OutCirc, 0.8660254038},
    {Ease::InOutCirc, 0.5},
    {Ease::InElastic, -0.015625},
    {Ease::OutElastic, 1.015625},
    {Ease::InOutElastic, 0.5},
    {Ease::InBack, -0.0876975},
    {Ease::OutBack, 1.0876975},
    {Ease::InOutBack, 0.5},
    {Ease::InBounce, 0.234375},
    {Ease::OutBounce, 0.765625},
    {Ease::InOutBounce, 0.5},
    // Three legs: start->end, end->start, start->end; half time is half way down the second.
    {Ease::Flash, 0.5},
    {Ease::InFlash, 0.75},
    {Ease::OutFlash, 0.25},
    {Ease::InOutFlash, 0.5},
};

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndPassesItsKnownMiddle) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(engine::EnumToString(c.ease));
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 0, 2), 0);
        EXPECT_FLOAT_EQ(EvaluateEase(c.ease, 2, 2), 1);
        EXPECT_NEAR(EvaluateEase(c.ease, 1, 2), c.middle, 1e-6);
        EXPECT_EQ(engine::EnumFromName<Ease>(engine::EnumToString(c.ease)), c.ease);
    }
}

TEST(EaseTest, QuarterPointsOfTheSteppedEases) {
    EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 0.25f, 1), 0.47265625, 1e-6);
    EXPECT_NEAR(EvaluateEase(Ease::InOutCubic, 0.25f, 1), 0.0625, 1e-6);
    EXPECT_NEAR(EvaluateEase(Ease::InOutBack, 0.25f, 1), -0.0996818, 1e-6);
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.25f, 1), 0.0119694, 1e-6);
}

TEST(EaseTest, OptionsTuneBackElasticAndFlash) {
    // No overshoot turns Back into a cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 1, 2, 0.0f), 0.125, 1e-6);
    // A larger amplitude swings further past the end.
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f, 1, 2.0f, 0.3f), EvaluateEase(Ease::OutElastic, 0.1f, 1));
    // Two legs end back on the start; full damping flattens the swing towards the resting value.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 1, 1, 2.0f), 0);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 0.5f, 1, 2.0f), 1);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Flash, 0.5f, 1, 2.0f, 1.0f), 0.5f);
    // Zero duration is finished; time is clamped.
    EXPECT_EQ(EvaluateEase(Ease::InQuad, 0, 0), 1);
    EXPECT_EQ(EvaluateEase(Ease::InQuad, 5, 1), 1);
    EXPECT_EQ(engine::EnumFromName<Ease>("Wobbly"), std::nullopt);
}

}  // namespace
