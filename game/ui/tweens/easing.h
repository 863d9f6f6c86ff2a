/*
 * Holds the choices that shape a tween and the math behind them. EasingMethod says where the shape
 * comes from, EasingType picks the formula for the three ease methods, and LoopType decides what
 * follows a finished pass.
 */
#pragma once

#include "engine/core/enum_names.h"

namespace Orvik::Tweens {

// Quadratic to Quintic stand for the powers 2 to 5, one less than their own numbers, so a value
// here cannot serve as the power itself.
enum class EasingType : int {
    Step = 0,
    Linear = 1,
    Sine = 2,
    Quadratic = 3,
    Cubic = 4,
    Quartic = 5,
    Quintic = 6
};
ENGINE_ENUM_NAMES(EasingType, Step, Linear, Sine, Quadratic, Cubic, Quartic, Quintic)

enum class EasingMethod : int {
    None = 0,
    // One curve serves both directions; on the way back it is read from 1 down to 0.
    Curve = 1,
    EaseIn = 2,
    EaseOut = 3,
    EaseInOut = 4,
    // Each direction has its own curve, chosen when a pass starts.
    DoubleCurve = 5
};
ENGINE_ENUM_NAMES(EasingMethod, None, Curve, EaseIn, EaseOut, EaseInOut, DoubleCurve)

// The game's own loop modes, apart from the engine's tween loops.
enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };
ENGINE_ENUM_NAMES(LoopType, None, Loop, PingPong)

struct MathHelper {
    static constexpr float Pi = 3.1415927f;
    static constexpr float HalfPi = 1.5707964f;
    // Unclamped: eases that overshoot pass through.
    static float Lerp(double from, double to, double step) {
        // From 10 to 20, a step of 1.5 gives 25.
        return static_cast<float>((to - from) * step + from);
    }
};

// Computed in double precision, returned as float.
struct Easing {
    static float EaseIn(double linearStep, EasingType type);
    static float EaseOut(double linearStep, EasingType type);
    static float EaseInOut(double linearStep, EasingType type);
    static float EaseInOut(double linearStep, EasingType easeInType, EasingType easeOutType);
    static float Ease(double linearStep, float acceleration, EasingType type);

    struct Sine {
        static double EaseIn(double s);
        static double EaseOut(double s);
        static double EaseInOut(double s);
    };
    struct Power {
        static double EaseIn(double s, int power);
        static double EaseOut(double s, int power);
        static double EaseInOut(double s, int power);
    };
};

}  // namespace Orvik::Tweens
