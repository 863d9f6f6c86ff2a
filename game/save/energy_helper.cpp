/*
 * Reads Unix seconds from the current clock and formats spans by cutting out each unit with a
 * division and a remainder.
 */
#include "game/save/energy_helper.h"

#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/format.h"

int64_t EnergyHelper::UnixTimeSeconds() {
    return engine::Clock::Current().UnixSeconds();
}

std::string EnergyHelper::TimeToMMSS(int64_t seconds) {
    return engine::Format("{0:00}:{1:00}", std::llabs(seconds / 60 % 60), std::llabs(seconds % 60));
}

std::string EnergyHelper::TimeToHHMMSS(int64_t seconds) {
    // 90061 seconds give 01:01:01.
    return engine::Format("{0:00}:{1:00}:{2:00}", std::llabs(seconds / 3600 % 24),
                          std::llabs(seconds / 60 % 60), std::llabs(seconds % 60));
}
