/*
 * Maps elapsed time to eased progress. EvaluateEase scales time to x in 0..1, settles the exact
 * ends for the eases before Flash, then evaluates one closed form, with helpers for the power,
 * bounce, elastic and flash shapes. The work is done in double and narrowed to float on return,
 * and no state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;

// Four parabolas of equal curvature; each later branch shifts x to its arc's lowest point and adds
// that point's height. Neighbouring arcs meet at 1: at x = 1 / 2.75 the first gives 1 and the
// second 0.25 + 0.75.
double OutBounce(double x) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) {
        x -= 1.5 / d;
        return n * x * x + 0.75;
    }
    if (x < 2.5 / d) {
        x -= 2.25 / d;
        return n * x * x + 0.9375;
    }
    x -= 2.625 / d;
    return n * x * x + 0.984375;
}

// Joins an ease-in power to its mirror image at the midpoint, where both give 0.5. For power 2, x
// = 0.25 gives 0.125 and x = 0.75 gives 0.875.
double InOutPower(double x, int power) {
    if (x < 0.5) return std::pow(2.0, power - 1) * std::pow(x, power);
    return 1 - std::pow(-2 * x + 2, power) / 2;
}

// Offset of the sine's phase that makes the curve start at 0 for an amplitude a >= 1.
double ElasticShift(double amplitude, double period) {
    // An amplitude of 1 gives a quarter of the period, so 0.3 shifts by 0.075. Below 1 the asin
    // would have no real result, so the caller raises the amplitude first.
    return period / (2 * kPi) * std::asin(1 / amplitude);
}

double FlashEase(Ease ease, double x, double legsValue, double damping) {
    const int legs = std::max(1, static_cast<int>(std::lround(legsValue)));
    const double u = x * legs;
    // At x = 1 floor(u) equals legs; the min keeps the last leg, so f reaches 1 instead of
    // starting another leg at 0. With 3 legs, x = 0.5 is leg 1 at f = 0.5.
    const int leg = std::min(static_cast<int>(std::floor(u)), legs - 1);
    const double f = u - leg;
    double shape = f;
    if (ease == Ease::InFlash)
        shape = f * f;
    else if (ease == Ease::OutFlash)
        shape = 1 - (1 - f) * (1 - f);
    else if (ease == Ease::InOutFlash)
        shape = InOutPower(f, 2);
    // Legs count from 0 here, so even indices rise and odd ones fall.
    double raw = leg % 2 == 0 ? shape : 1 - shape;
    // The value the last leg ends on, which damping must leave in place.
    const double rest = legs % 2 == 1 ? 1.0 : 0.0;
    damping = std::clamp(damping, -1.0, 1.0);
    // Scales the distance from rest. Damping 1 leaves the full swing at x = 0 and none at x = 1;
    // damping -1 scales it by x, so it grows from nothing.
    if (damping > 0)
        raw = rest + (raw - rest) * (1 - damping * x);
    else if (damping < 0)
        raw = rest + (raw - rest) * (1 + damping * (1 - x));
    return raw;
}

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, std::optional<float> overshoot,
                   std::optional<float> period) {
    // Returning first keeps a zero duration out of the division below.
    if (duration <= 0) return 1.0f;
    const double x = std::clamp(static_cast<double>(time) / duration, 0.0, 1.0);
    // Exact ends, whatever rounding the closed forms do (flashes may end on the start value).
    if (static_cast<int>(ease) < static_cast<int>(Ease::Flash)) {
        // The test above relies on the flash eases having the highest enum values.
        if (x <= 0) return 0.0f;
        if (x >= 1) return 1.0f;
    }
    const double back = overshoot ? *overshoot : kBackOvershoot;
    const double amplitude = std::max(1.0, overshoot ? static_cast<double>(*overshoot) : 1.0);
    double r = x;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            r = x;
            break;
        case Ease::InSine:
            r = 1 - std::cos(x * kPi / 2);
            break;
        case Ease::OutSine:
            r = std::sin(x * kPi / 2);
            break;
        case Ease::InOutSine:
            r = -(std::cos(kPi * x) - 1) / 2;
            break;
        case Ease::InQuad:
            r = x * x;
            break;
        case Ease::OutQuad:
            r = x * (2 - x);  // 1 - (1 - x)^2, in the form a tween pass works out itself
            break;
        case Ease::InOutQuad:
            r = InOutPower(x, 2);
            break;
        case Ease::InCubic:
            r = x * x * x;
            break;
        case Ease::OutCubic:
            r = 1 - std::pow(1 - x, 3);
            break;
        case Ease::InOutCubic:
            r = InOutPower(x, 3);
            break;
        case Ease::InQuart:
            r = std::pow(x, 4);
            break;
        case Ease::OutQuart:
            r = 1 - std::pow(1 - x, 4);
            break;
        case Ease::InOutQuart:
            r = InOutPower(x, 4);
            break;
        case Ease::InQuint:
            r = std::pow(x, 5);
            break;
        case Ease::OutQuint:
            r = 1 - std::pow(1 - x, 5);
            break;
        case Ease::InOutQuint:
            r = InOutPower(x, 5);
            break;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at x = 0 instead of 0.
            r = x == 0 ? 0 : std::pow(2.0, 10 * (x - 1));
            break;
        case Ease::OutExpo:
            r = x == 1 ? 1 : 1 - std::pow(2.0, -10 * x);
            break;
        case Ease::InOutExpo:
            if (x == 0 || x == 1)
                r = x;
            else
                r = x < 0.5 ? std::pow(2.0, 20 * x - 10) / 2 : (2 - std::pow(2.0, -20 * x + 10)) / 2;
            break;
        case Ease::InCirc:
            r = 1 - std::sqrt(1 - x * x);
            break;
        case Ease::OutCirc:
            r = std::sqrt(1 - (x - 1) * (x - 1));
            break;
        case Ease::InOutCirc:
            r = x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                        : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
            break;
        case Ease::InElastic: {
            const double p = period ? *period : 0.3;
            // A period of 0 would divide by zero in the sine, so periods of 0 or less fall back to
            // linear progress.
            if (x == 0 || x == 1 || p <= 0) return static_cast<float>(x);
            const double s = ElasticShift(amplitude, p);
            // At x = 1 the shift makes the sine -1 / amplitude, so the product comes to 1 for any
            // permitted amplitude.
            r = -(amplitude * std::pow(2.0, 10 * (x - 1)) * std::sin((x - 1 - s) * 2 * kPi / p));
            break;
        }
        case Ease::OutElastic: {
            const double p = period ? *period : 0.3;
            if (x == 0 || x == 1 || p <= 0) return static_cast<float>(x);
            const double s = ElasticShift(amplitude, p);
            r = amplitude * std::pow(2.0, -10 * x) * std::sin((x - s) * 2 * kPi / p) + 1;
            break;
        }
        case Ease::InOutElastic: {
            const double p = period ? *period : 0.45;
            if (x == 0 || x == 1 || p <= 0) return static_cast<float>(x);
            const double s = ElasticShift(amplitude, p);
            // t runs from -1 to 1, and both halves give 0.5 where they meet at t = 0.
            const double t = 2 * x - 1;
            if (t < 0)
                r = -0.5 * amplitude * std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * kPi / p);
            else
                r = amplitude * std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5 + 1;
            break;
        }
        case Ease::InBack:
            // The quadratic term wins early and pulls the value below 0: with the default
            // overshoot, x = 0.5 gives about -0.088.
            r = (back + 1) * x * x * x - back * x * x;
            break;
        case Ease::OutBack: {
            const double t = x - 1;
            r = 1 + (back + 1) * t * t * t + back * t * t;
            break;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would halve the overshoot; the larger
            // factor brings it back to about 10 % for the default.
            const double s = back * 1.525;
            const double t = 2 * x;
            if (t < 1)
                r = t * t * ((s + 1) * t - s) / 2;
            else
                r = ((t - 2) * (t - 2) * ((s + 1) * (t - 2) + s) + 2) / 2;
            break;
        }
        case Ease::InBounce:
            // OutBounce mirrored in both time and value, so the small bounces come first.
            r = 1 - OutBounce(1 - x);
            break;
        case Ease::OutBounce:
            r = OutBounce(x);
            break;
        case Ease::InOutBounce:
            // Each half plays a whole bounce at double speed and half height, and both sides give
            // 0.5 at the middle.
            r = x < 0.5 ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
            break;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            // For flashes the two optional values mean leg count and damping, so the raw arguments
            // are passed, not back or amplitude.
            r = FlashEase(ease, x, overshoot ? *overshoot : 3.0, period ? *period : 0.0);
            break;
    }
    return static_cast<float>(r);
}

}  // namespace engine
