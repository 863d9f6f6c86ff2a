#pragma once

#include <cmath>
#include <limits>

// Scalar helpers with the semantics the game's rules were written against. Angles in degrees.

namespace engine {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// min when value < min, else max when value > max; a reversed range is defined too (unlike std::clamp).
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : value > max ? max : value;
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

// +1 for zero and positive values, -1 otherwise.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Steps towards target by at most maxDelta, never past it; a negative maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);

// t wrapped into 0..length: t - floor(t / length) * length.
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// The shortest signed turn from current to target, in -180..180.
float DeltaAngle(float current, float target);
// Lerp along the shortest turn; the result is not wrapped.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Cubic ease between from and to for t in 0..1.
float SmoothStep(float from, float to, float t);

// Critically damped approach of target, keeping its speed in velocity between calls; maxSpeed
// caps the speed (Infinity for none). A deltaTime of 0 or less changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// Equal within a millionth of the larger magnitude; near zero the floor is 8 times the smallest
// positive float, so a value "approximately 0" is as good as zero.
bool Approximately(float a, float b);

// Halves go to the even integer (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0).
float Round(float f);
// Conversions saturate at the int range and give 0 for NaN, as on the phones' processors.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

}  // namespace engine
