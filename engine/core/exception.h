#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failure the game describes (a missing key, a missing resource). The guard around every engine
// callback logs it as "TypeName: message" and ends only that callback.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
