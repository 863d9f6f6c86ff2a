/*
 * Turns the seconds, offset and zone name that a concrete clock supplies into dates, and owns the
 * single installed clock, made on demand as the system one.
 */
#include "engine/core/clock.h"

#include "engine/core/statics.h"
#include "engine/core/system_clock.h"

namespace engine {
namespace {

std::unique_ptr<Clock>& Installed() {
    static std::unique_ptr<Clock> clock;
    return clock;
}

// Every test starts on the system clock.
const StaticReset reset{[] { Installed().reset(); }};

}  // namespace

int64_t Clock::LocalSeconds() const {
    // Read once, so the offset belongs to the same instant: 1609632000 with an offset of 3600
    // gives 1609635600.
    int64_t now = UnixSeconds();
    return now + UtcOffsetAt(now);
}

DateTime Clock::UtcNow() const {
    return DateTime::FromUnixSeconds(UnixSeconds());
}
DateTime Clock::LocalNow() const {
    return DateTime::FromUnixSeconds(LocalSeconds());
}

DateTime Clock::ToLocal(int64_t unixSeconds) const {
    return DateTime::FromUnixSeconds(unixSeconds + UtcOffsetAt(unixSeconds));
}

int Clock::WeekOfYear() const {
    return LocalNow().WeekOfYear();
}
std::string Clock::LocalZoneName() const {
    return ZoneNameAt(UnixSeconds());
}

Clock& Clock::Current() {
    auto& clock = Installed();
    if (!clock) clock = std::make_unique<SystemClock>();
    return *clock;
}

void Clock::Install(std::unique_ptr<Clock> clock) {
    // The previous clock dies here, and references to it dangle from then on.
    Installed() = std::move(clock);
}
void Clock::ResetToSystem() {
    Installed().reset();
}

}  // namespace engine
