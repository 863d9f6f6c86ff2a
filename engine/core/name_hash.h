#pragma once

#include <string_view>

namespace engine {

// The CRC-32 of a name as a signed int: animator state names and shader property names hash the
// same way, so ids stay stable across runs and builds.
int NameHash(std::string_view name);

}  // namespace engine
