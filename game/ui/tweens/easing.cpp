/*
 * Turns linear progress between 0 and 1 into eased progress. EaseIn, EaseOut and EaseInOut hand
 * their side to Apply, which picks the formula by type; Step and Linear ignore the side. Ease
 * blends such a result with the linear input. Nothing here clamps the input.
 */
#include "game/ui/tweens/easing.h"

#include <cmath>

#include "engine/core/exception.h"
#include "engine/core/format.h"

namespace Orvik::Tweens {

namespace {

enum class Side { In, Out, InOut };

// The mirrored curves raise a negative base to the power. An even power loses the minus, so -1
// brings it back; an odd power keeps it.
double PowerSign(int power) {
    return power % 2 == 0 ? -1.0 : 1.0;
}

float Apply(double s, EasingType type, Side side) {
    auto power = [&](int p) {
        switch (side) {
            case Side::In:
                return Easing::Power::EaseIn(s, p);
            case Side::Out:
                return Easing::Power::EaseOut(s, p);
            case Side::InOut:
                return Easing::Power::EaseInOut(s, p);
        }
        return s;
    };
    switch (type) {
        case EasingType::Step:
            return s < 0.5 ? 0.0f : 1.0f;
        case EasingType::Linear:
            return static_cast<float>(s);
        case EasingType::Sine:
            return static_cast<float>(side == Side::In    ? Easing::Sine::EaseIn(s)
                                      : side == Side::Out ? Easing::Sine::EaseOut(s)
                                                          : Easing::Sine::EaseInOut(s));
        case EasingType::Quadratic:
            return static_cast<float>(power(2));
        case EasingType::Cubic:
            return static_cast<float>(power(3));
        case EasingType::Quartic:
            return static_cast<float>(power(4));
        case EasingType::Quintic:
            return static_cast<float>(power(5));
    }
    // Reached only by a number outside EasingType, since every enumerator returns above.
    throw engine::Exception(engine::Format("Easing: type {0} is not implemented", static_cast<int>(type)));
}

}  // namespace

float Easing::EaseIn(double linearStep, EasingType type) {
    return Apply(linearStep, type, Side::In);
}
float Easing::EaseOut(double linearStep, EasingType type) {
    return Apply(linearStep, type, Side::Out);
}
float Easing::EaseInOut(double linearStep, EasingType type) {
    return Apply(linearStep, type, Side::InOut);
}

float Easing::EaseInOut(double linearStep, EasingType easeInType, EasingType easeOutType) {
    // Apart from Step, each type passes through 0.5 at the middle, so two different halves still
    // meet there.
    return EaseInOut(linearStep, linearStep < 0.5 ? easeInType : easeOutType);
}

float Easing::Ease(double linearStep, float acceleration, EasingType type) {
    // The sign of acceleration picks the side and its size the strength. Quadratic at 0.5 with
    // acceleration -0.5 takes 0.75 from EaseOut and goes half of the way there from 0.5, giving
    // 0.625.
    const double eased = acceleration > 0   ? EaseIn(linearStep, type)
                         : acceleration < 0 ? EaseOut(linearStep, type)
                                            : linearStep;
    return static_cast<float>((eased - linearStep) * std::fabs(acceleration) + linearStep);
}

double Easing::Sine::EaseIn(double s) {
    return std::sin(s * MathHelper::HalfPi - MathHelper::HalfPi) + 1;
}
double Easing::Sine::EaseOut(double s) {
    return std::sin(s * MathHelper::HalfPi);
}
double Easing::Sine::EaseInOut(double s) {
    return (std::sin(s * MathHelper::Pi - MathHelper::HalfPi) + 1) * 0.5;
}

double Easing::Power::EaseIn(double s, int power) {
    return std::pow(s, power);
}

double Easing::Power::EaseOut(double s, int power) {
    const double sign = PowerSign(power);
    // At 0.5, power 2 gives -1 * (0.25 - 1) = 0.75 and power 3 gives -0.125 + 1 = 0.875.
    return sign * (std::pow(s - 1, power) + sign);
}

double Easing::Power::EaseInOut(double s, int power) {
    const double s2 = s * 2;
    // The first half is EaseIn at half size and the second its mirror image: power 2 gives 0.125
    // at 0.25 and 0.875 at 0.75.
    if (s2 < 1) return EaseIn(s2, power) * 0.5;
    const double sign = PowerSign(power);
    return sign * 0.5 * (std::pow(s2 - 2, power) + 2 * sign);
}

}  // namespace Orvik::Tweens
