#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/date_time.h"

namespace engine {

// Calendar time: the wall clock and the local zone. Game code reads "now" only through
// Clock::Current(), so tests can set it (ManualClock); frame time is a separate matter.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t UnixSeconds() const = 0;
    // Seconds east of UTC of the local zone at that instant, daylight saving included.
    virtual int32_t UtcOffsetAt(int64_t unixSeconds) const = 0;
    // The local zone's abbreviation at that instant ("CET", "CEST").
    virtual std::string ZoneNameAt(int64_t unixSeconds) const = 0;

    // Local wall-clock seconds: UnixSeconds() plus the offset now. Differences of these are what
    // a local clock on the wall would show (a daylight-saving change shifts them).
    int64_t LocalSeconds() const;
    DateTime UtcNow() const;
    DateTime LocalNow() const;
    DateTime ToLocal(int64_t unixSeconds) const;
    // Of the local date now (DateTime::WeekOfYear).
    int WeekOfYear() const;
    std::string LocalZoneName() const;
    std::string UtcZoneName() const { return "UTC"; }

    // The clock in use: the system clock unless a test installed another.
    static Clock& Current();
    // Installs a clock until the next Set, ResetToSystem or statics reset, and returns it:
    //   auto& clock = engine::Clock::Set(std::make_unique<engine::ManualClock>(1609632000));
    // The reference dies with the clock.
    template <class C>
    static C& Set(std::unique_ptr<C> clock) {
        C& installed = *clock;
        Install(std::move(clock));
        return installed;
    }
    static void ResetToSystem();

private:
    static void Install(std::unique_ptr<Clock> clock);
};

}  // namespace engine
