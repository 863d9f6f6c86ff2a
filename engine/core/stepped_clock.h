#pragma once

#include <cstdint>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/system_clock.h"

namespace engine {

// Calendar time that moves with the game's unscaled time from a starting second, in the system's
// zone. A run on a fixed frame time (headless, screenshots) lives its game time as a player would
// live it on the wall clock: energy refills, ad cool-downs and saved times follow the frames, not
// the speed of the machine.
class SteppedClock : public Clock {
public:
    // Shows the system clock's current second now.
    SteppedClock();
    // Shows that second at game time 0.
    explicit SteppedClock(int64_t startUnixSeconds) : start_(startUnixSeconds) {}

    int64_t UnixSeconds() const override;
    int32_t UtcOffsetAt(int64_t unixSeconds) const override { return zone_.UtcOffsetAt(unixSeconds); }
    std::string ZoneNameAt(int64_t unixSeconds) const override { return zone_.ZoneNameAt(unixSeconds); }

private:
    int64_t start_;
    SystemClock zone_;
};

}  // namespace engine
