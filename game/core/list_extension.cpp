/*
 * Draws indices from one lazily made, clock-seeded generator, so engine::Random's seed has no
 * effect on them.
 */
#include "game/core/list_extension.h"

#include <chrono>
#include <memory>

#include "engine/core/statics.h"

size_t ListExtension::Next(size_t bound) {
    static std::unique_ptr<std::mt19937_64> generator;
    static engine::StaticReset reset{[] { generator.reset(); }};
    if (!generator)
        generator = std::make_unique<std::mt19937_64>(
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Both ends are inclusive: bound 3 gives 0 to 2. Bound must be at least 1.
    return std::uniform_int_distribution<size_t>(0, bound - 1)(*generator);
}
