#pragma once

#include "engine/core/enum_names.h"
#include "engine/math/color.h"
#include "engine/render/gradient.h"

namespace engine {

class Fields;

enum class ParticleSystemCurveMode : int { Constant = 0, TwoConstants = 3 };
ENGINE_ENUM_NAMES(ParticleSystemCurveMode, Constant, TwoConstants)
enum class ParticleSystemGradientMode : int { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };
ENGINE_ENUM_NAMES(ParticleSystemGradientMode, Color, Gradient, TwoColors, TwoGradients)

// A particle setting that is one value or a range a particle draws from.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant)
        : constantMin(constant), constantMax(constant) {}  // NOLINT: set like a number
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    // The single value (the upper one of a range).
    float constant() const { return constantMax; }
    void SetConstant(float v) {
        mode = ParticleSystemCurveMode::Constant;
        constantMin = constantMax = v;
    }
    // random01 picks within a range.
    float Evaluate(float random01) const {
        return mode == ParticleSystemCurveMode::Constant
                   ? constantMax
                   : constantMin + (constantMax - constantMin) * random01;
    }
    void Reflect(Fields& f);  // mode, constantMin, constantMax
};

// A particle colour that is one colour, a range, or a gradient.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color colorMin = Color::white;
    Color colorMax = Color::white;
    Gradient gradientMin;
    Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : colorMin(c), colorMax(c) {}  // NOLINT: set like a colour
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
    MinMaxGradient(const Gradient& g)
        : mode(ParticleSystemGradientMode::Gradient), gradientMax(g) {}  // NOLINT

    // The single colour (the upper one of a range).
    Color color() const { return colorMax; }
    void SetColor(const Color& c) {
        if (mode == ParticleSystemGradientMode::Color) colorMin = c;
        colorMax = c;
    }
    const Gradient& gradient() const { return gradientMax; }
    void SetGradient(const Gradient& g) {
        mode = ParticleSystemGradientMode::Gradient;
        gradientMax = g;
    }
    // `time` runs along gradients; random01 picks within ranges.
    Color Evaluate(float time, float random01) const {
        switch (mode) {
            case ParticleSystemGradientMode::Color:
                return colorMax;
            case ParticleSystemGradientMode::TwoColors:
                return LerpUnclamped(colorMin, colorMax, random01);
            case ParticleSystemGradientMode::Gradient:
                return gradientMax.Evaluate(time);
            case ParticleSystemGradientMode::TwoGradients:
                return LerpUnclamped(gradientMin.Evaluate(time), gradientMax.Evaluate(time), random01);
        }
        return colorMax;
    }
    void Reflect(Fields& f);  // mode, colorMin, colorMax, gradientMin, gradientMax
};

}  // namespace engine
