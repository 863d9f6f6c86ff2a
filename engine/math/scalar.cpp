/*
 * Implements the scalar helpers for stepping, wrapping, easing and rounding. The angle functions
 * rest on DeltaAngle, which uses Repeat to find the short way round, and the integer conversions
 * round first and then share one saturating cast. Nothing is stored between calls; SmoothDamp's
 * velocity belongs to the caller, who must pass the same variable each time.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <climits>

namespace engine {
namespace {

int ToIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // As a float, 2147483647 rounds up to 2^31, so >= catches every value too large for the cast,
    // which would be undefined.
    if (f >= 2147483647.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on target avoids rounding drift. A negative maxDelta never passes this test,
    // so the step below leads away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // The floor makes negative t wrap upwards: Repeat(-30, 360) is 330. The clamp removes rounding
    // errors at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aiming at current + delta keeps to the short way, and the result may leave 0..360: from 350
    // towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Without time nothing moves; the overshoot test below would divide by zero.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    // Moves the goal to match the capped change, so a far target pulls no harder than one at
    // maxChange.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

bool Approximately(float a, float b) {
    constexpr float tiny = std::numeric_limits<float>::denorm_min() * 8.0f;
    // The comparison is strict, so without the tiny floor 0 would not equal 0.
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), tiny);
}

// The default rounding mode rounds halves to even; nothing in the game changes it.
float Round(float f) {
    return std::nearbyint(f);
}
int RoundToInt(float f) {
    return ToIntSaturated(std::nearbyint(f));
}
int FloorToInt(float f) {
    return ToIntSaturated(std::floor(f));
}
int CeilToInt(float f) {
    return ToIntSaturated(std::ceil(f));
}

}  // namespace engine
