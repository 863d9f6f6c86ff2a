/*
 * Sets the fixed zone of a hand-driven clock; offset and name hold for whatever instant is asked
 * about.
 */
#include "engine/core/manual_clock.h"

#include <utility>

namespace engine {

ManualClock::ManualClock(int64_t unixSeconds, int32_t utcOffsetSeconds, std::string zoneName)
    : now_(unixSeconds), offset_(utcOffsetSeconds), zoneName_(std::move(zoneName)) {}

void ManualClock::SetZone(int32_t utcOffsetSeconds, std::string zoneName) {
    offset_ = utcOffsetSeconds;
    zoneName_ = std::move(zoneName);
}

}  // namespace engine
