#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// The game's one shared random source: xorshift128 seeded through splitmix64, with its own
// mappings to ranges, so a seed gives the same sequence on every build and library version.
// It starts from seed 0, and returns there when the statics are reset between tests; the game's
// start-up seeds it (from the clock, or --seed).
class Random {
public:
    struct State {
        uint32_t x, y, z, w;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    // Saves and restores the position in the sequence.
    static State state();
    static void SetState(const State& state);

    // min <= r < max. Equal bounds give min. Reversed bounds (max < min) draw max < r <= min,
    // so Range(5, -5) gives -4..5.
    static int Range(int min, int max);
    // min <= r <= max, both ends reachable; reversed bounds draw between them all the same.
    static float Range(float min, float max);
    // 0 <= r <= 1, both ends reachable.
    static float value();

    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    // A rotation drawn uniformly from all rotations.
    static Quaternion rotation();

    // The next raw 32 bits of the sequence.
    static uint32_t NextUInt();
};

}  // namespace engine
