/*
 * Holds an RGBA colour as four floats, with component-wise arithmetic, blending and conversion to
 * and from Vector4. The operators and LerpUnclamped leave their results unclamped, so values
 * outside 0..1 pass through sums and blends. Clamping happens in Lerp, for t alone, and in the hex
 * writers, for the components.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

// A linear colour with alpha, each component nominally 0..1 (not clamped: tints may exceed 1).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Zero here makes a default Color equal to clear, not to black, whose alpha is 1.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Explicit, so a Vector4 never turns into a colour unnoticed; w becomes alpha.
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color clear;

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Exact float comparison of all four components, so colours that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled too: white * 0.5f is half transparent. Follow with WithAlpha to keep the
    // opacity.
    constexpr Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    constexpr Color operator/(float f) const { return {r / f, g / f, b / f, a / f}; }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Not full red plus full green: green is 235/255 and blue 4/255, so it writes out as "FFEB04".
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator*(float f, const Color& c) {
    return c * f;
}

// A t outside 0..1 extrapolates: from 0.2 to 0.6 at t = 1.5 gives 0.8.
constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// "#RGB", "#RRGGBB", "#RGBA" or "#RRGGBBAA" (the '#' optional, hex digits in either case).
std::optional<Color> ParseHtmlColor(std::string_view text);
// "RRGGBB" and "RRGGBBAA" in upper-case hex, each component clamped to 0..1 and rounded to 0..255.
std::string ToHtmlStringRGB(const Color& c);
std::string ToHtmlStringRGBA(const Color& c);

// "RGBA(1.000, 0.000, 0.000, 1.000)": each component in the numeric format, default F3.
std::string FormatValue(const Color& c, std::string_view format = {});

}  // namespace engine
