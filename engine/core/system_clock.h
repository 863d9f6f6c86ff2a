#pragma once

#include "engine/core/clock.h"

namespace engine {

// The device's clock and zone (the TZ variable or the system's zone, through localtime_r).
class SystemClock : public Clock {
public:
    int64_t UnixSeconds() const override;
    int32_t UtcOffsetAt(int64_t unixSeconds) const override;
    std::string ZoneNameAt(int64_t unixSeconds) const override;
};

}  // namespace engine
