#pragma once

#include <string>

#include "engine/core/clock.h"

namespace engine {

// A clock that shows what it is told, in one fixed zone: tests set "now" and move it.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t unixSeconds = 0, int32_t utcOffsetSeconds = 0, std::string zoneName = "UTC");

    void SetNow(int64_t unixSeconds) { now_ = unixSeconds; }
    void Advance(int64_t seconds) { now_ += seconds; }
    // A zone east of UTC has a positive offset (CET: 3600, "CET").
    void SetZone(int32_t utcOffsetSeconds, std::string zoneName);

    int64_t UnixSeconds() const override { return now_; }
    int32_t UtcOffsetAt(int64_t) const override { return offset_; }
    std::string ZoneNameAt(int64_t) const override { return zoneName_; }

private:
    int64_t now_;
    int32_t offset_;
    std::string zoneName_;
};

}  // namespace engine
