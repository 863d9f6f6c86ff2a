/*
 * Adds whole seconds of unscaled game time to a start second, picked so the default clock first
 * agrees with system time.
 */
#include "engine/core/stepped_clock.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {
int64_t GameSeconds() {
    return static_cast<int64_t>(std::floor(Time::unscaledTime()));
}
}  // namespace

SteppedClock::SteppedClock() : start_(SystemClock().UnixSeconds() - GameSeconds()) {}

int64_t SteppedClock::UnixSeconds() const {
    return start_ + GameSeconds();
}

}  // namespace engine
