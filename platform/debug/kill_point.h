#pragma once

#include <string_view>

namespace platform {

// Crash tests: ends the process at once with status 137 (as a kill would) when the environment
// variable SIDESTRIKE_KILL_AT holds `name`. Builds with NDEBUG (release) have no hook: it does
// nothing there.
void KillPoint(std::string_view name);

}  // namespace platform
