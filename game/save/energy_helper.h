#pragma once

#include <cstdint>
#include <string>

// The time functions of the energy screens.
class EnergyHelper {
public:
    // The current UTC time in whole Unix seconds, from the calendar clock. 64-bit: it does not
    // wrap in 2038.
    static int64_t UnixTimeSeconds();
    // "05:00": the minutes and seconds of the span; hours and days are dropped (3700 gives 01:40).
    // A negative span shows the absolute values of its parts.
    static std::string TimeToMMSS(int64_t seconds);
    // "00:50:00": hours, minutes and seconds; days are dropped.
    static std::string TimeToHHMMSS(int64_t seconds);
};
