/*
 * Draws random numbers from one shared four-word state. Each draw goes through NextUInt, which
 * advances that state a step; value() and Below() map its bits to floats and integers, and the
 * ranges, shapes and rotations build on them. Some methods reject candidates and draw again, so
 * the number of steps per call varies, and adding or moving a call shifts the results of those
 * after it.
 */
#include "engine/math/random.h"

#include <cmath>

#include "engine/core/statics.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random::State Seeded(int seed) {
    // Widening through int64_t extends the sign, so -1 becomes 64 one bits.
    uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
    // Each call advances x, so a and b differ; a is initialised first.
    uint64_t a = SplitMix64(x), b = SplitMix64(x);
    Random::State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                    static_cast<uint32_t>(b >> 32)};
    // xorshift never leaves the all-zero state.
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
    return s;
}

// A function-local static is seeded on first use, so even a draw made during static initialisation
// finds a valid state.
Random::State& Current() {
    static Random::State state = Seeded(0);
    return state;
}

const StaticReset reset{[] { Current() = Seeded(0); }};

// Uniform in [0, span) without modulo bias (multiply, then reject the short first stretch).
uint32_t Below(uint32_t span) {
    // The high word of the product is the result; the low word tells whether this draw must be
    // rejected.
    uint64_t m = static_cast<uint64_t>(Random::NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // 0u - span is 2^32 - span, so this is 2^32 mod span. For span 3 it is 1, and only low ==
        // 0 is redrawn. As the threshold is below span, the division is skipped when low >= span.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(Random::NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// [-1, 1] on each axis.
float Signed() {
    return Random::value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(int seed) {
    Current() = Seeded(seed);
}
Random::State Random::state() {
    return Current();
}
void Random::SetState(const State& state) {
    Current() = state;
    if ((state.x | state.y | state.z | state.w) == 0) Current().w = 1;
}

uint32_t Random::NextUInt() {
    State& s = Current();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int min, int max) {
    if (max == min) return min;
    if (max > min) {
        // The 64-bit subtraction cannot overflow, and even INT_MIN to INT_MAX gives a span of 2^32
        // - 1, which fits. Equal bounds returned earlier, so span is never 0.
        auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        return static_cast<int>(min + static_cast<int64_t>(Below(span)));
    }
    auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(Below(span)));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    float t = value();
    if (t == 0.0f) return min;
    if (t == 1.0f) return max;
    // In double, max - min stays finite even for bounds near opposite float limits.
    double r = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    float lo = min < max ? min : max, hi = min < max ? max : min;
    float f = static_cast<float>(r);
    return f < lo ? lo : f > hi ? hi : f;
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v(Signed(), Signed(), Signed());
        // Points in the cube but outside the sphere are redrawn, which keeps the density even;
        // about 52% of draws pass.
        if (SqrMagnitude(v) <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v(Signed(), Signed(), Signed());
        float sqrLength = SqrMagnitude(v);
        // The lower limit avoids dividing by a length at or near zero.
        if (sqrLength > 1e-6f && sqrLength <= 1.0f) return v / std::sqrt(sqrLength);
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Signed(), Signed());
        if (SqrMagnitude(v) <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    // Uniform over rotations from three uniform numbers (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Pi, u3 = value() * 2.0f * Pi;
    // a * a + b * b is 1, so the quaternion already has unit length apart from rounding.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
