/*
 * Checks the easing curves against values worked out by hand, the unclamped interpolation helper,
 * and the refusal of an unknown curve type.
 */
#include "game/ui/tweens/easing.h"

#include <gtest/gtest.h>

#include "engine/core/exception.h"

namespace {

using Orvik::Tweens::Easing;
using Orvik::Tweens::EasingType;
using Orvik::Tweens::MathHelper;

TEST(EasingTest, EachTypeGivesItsCurveInDoublePrecision) {
    struct Case {
        const char* what;
        float got;
        float want;
    };
    // In-out curves mirror the in-curve around one half: quadratic at 0.25 gives 2 * 0.0625 =
    // 0.125 and at 0.75 gives 1 - 0.125 = 0.875. Ease blends the plain step with the curve by its
    // strength: cubic at 0.5 with strength 0.5 lies halfway between 0.5 and 0.125, at 0.3125. A
    // strength of -1 gives the ease-out, 1 - 0.25 = 0.75.
    const Case cases[] = {
        {"in-out quadratic at 0.25", Easing::EaseInOut(0.25, EasingType::Quadratic), 0.125f},
        {"in-out quadratic at 0.75", Easing::EaseInOut(0.75, EasingType::Quadratic), 0.875f},
        {"in-out cubic at 0.75", Easing::EaseInOut(0.75, EasingType::Cubic), 0.9375f},
        {"step below half", Easing::EaseIn(0.4999, EasingType::Step), 0.0f},
        {"step at half", Easing::EaseOut(0.5, EasingType::Step), 1.0f},
        {"linear", Easing::EaseIn(0.3, EasingType::Linear), 0.3f},
        {"ease 0.5 cubic", Easing::Ease(0.5, 0.5f, EasingType::Cubic), 0.3125f},
        {"ease negative uses ease out", Easing::Ease(0.5, -1.0f, EasingType::Quadratic), 0.75f},
        {"ease zero is the step", Easing::Ease(0.3, 0.0f, EasingType::Quintic), 0.3f},
        {"out even power", Easing::EaseOut(0.5, EasingType::Quartic), 0.9375f},
        {"out odd power", Easing::EaseOut(0.5, EasingType::Quintic), 0.96875f},
        {"sine in at 0", Easing::EaseIn(0, EasingType::Sine), 0.0f},
        {"sine out at 1", Easing::EaseOut(1, EasingType::Sine), 1.0f},
        {"sine in-out at half", Easing::EaseInOut(0.5, EasingType::Sine), 0.5f},
        {"two types below half take the first",
         Easing::EaseInOut(0.25, EasingType::Quadratic, EasingType::Step), 0.125f},
        {"two types from half take the second",
         Easing::EaseInOut(0.75, EasingType::Step, EasingType::Quadratic), 0.875f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.what;
    // A factor above 1 runs past the end value: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_FLOAT_EQ(MathHelper::Lerp(2, 4, 1.5), 5.0f) << "no clamping";
}

TEST(EasingTest, AnUnknownTypeIsRefused) {
    // The cast builds a value that names no curve, and the call must throw instead of falling back
    // to another one.
    EXPECT_THROW(Easing::EaseIn(0.5, static_cast<EasingType>(7)), engine::Exception);
}

}  // namespace
