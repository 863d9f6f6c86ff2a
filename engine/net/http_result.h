#pragma once

#include <string>

namespace engine {

// The outcome of an HTTP request: success with the body (a 2xx status and a valid UTF-8 body),
// or failure with a message saying what went wrong.
struct HttpResult {
    std::string url;
    bool success = false;
    long status = 0;  // 0 when no response came
    std::string body;
    std::string error;
};

}  // namespace engine
