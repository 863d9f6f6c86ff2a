#include "game/core/utility/list_extension.h"

#include <memory>

#include "engine/core/statics.h"

size_t ListExtension::Next(size_t bound) {
    static std::unique_ptr<std::mt19937_64> generator;
    static engine::StaticReset reset{[] { generator.reset(); }};
    // Seeded from the engine's generator, not the clock, so that a run's --seed decides it too.
    if (!generator)
        generator = std::make_unique<std::mt19937_64>((uint64_t{engine::Random::NextUInt()} << 32) |
                                                      engine::Random::NextUInt());
    return std::uniform_int_distribution<size_t>(0, bound - 1)(*generator);
}
