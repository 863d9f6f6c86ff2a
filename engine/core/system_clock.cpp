/*
 * Reads the current second from the realtime clock, and gets zone offsets and names through the C
 * library's local time conversion.
 */
#include "engine/core/system_clock.h"

#include <ctime>

namespace engine {
namespace {

bool LocalTime(int64_t unixSeconds, std::tm& out) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

int64_t SystemClock::UnixSeconds() const {
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

int32_t SystemClock::UtcOffsetAt(int64_t unixSeconds) const {
    std::tm local{};
    return LocalTime(unixSeconds, local) ? static_cast<int32_t>(local.tm_gmtoff) : 0;
}

std::string SystemClock::ZoneNameAt(int64_t unixSeconds) const {
    std::tm local{};
    // A time that cannot be converted is reported as UTC, which agrees with the zero offset
    // UtcOffsetAt returns for it.
    if (!LocalTime(unixSeconds, local) || local.tm_zone == nullptr) return "UTC";
    return local.tm_zone;
}

}  // namespace engine
