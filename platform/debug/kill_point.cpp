#include "platform/debug/kill_point.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

void KillPoint([[maybe_unused]] std::string_view name) {
#ifndef NDEBUG
    const char* at = std::getenv("SIDESTRIKE_KILL_AT");
    // _exit: no destructors, no flushed buffers, as if the process were killed.
    if (at && name == at) _exit(137);
#endif
}

}  // namespace platform
