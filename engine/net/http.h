#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/net/http_result.h"

namespace engine {

// Asynchronous GET over libcurl, for tools such as the level import.
//
// Requests run one after another on a worker thread owned by the running Application. Each result
// is handed back on the main thread in phase 4 (the callbacks point) of a frame later than the one
// that asked, in the order results were queued. A request still running when the Application is
// torn down is abandoned and its callback never runs.
//
// Failures: a URL whose scheme is not http or https (refused without touching the network), no
// connection, a timeout, a status outside 200-299 (a 404 is a failure, with its status), a body
// over kMaxBodyBytes, and a body that is not valid UTF-8 (refused rather than repaired, so an
// import never stores altered text). A UTF-8 byte-order mark at the start is dropped.
// Redirects are followed (at most 5), to http and https only. Proxies are never used, so loopback
// servers are reached directly. Call from the main thread.
class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;
    static constexpr double kDefaultTimeoutSeconds = 10.0;
    static constexpr size_t kMaxBodyBytes = 32u << 20;

    // Throws engine::Exception when no Application runs.
    static void Get(const std::string& url, Callback done, double timeoutSeconds = kDefaultTimeoutSeconds);
    // Requests asked for whose callbacks have not run yet.
    static size_t pendingCount();
    // The User-Agent header of the requests asked from now on; none by default. The program sets
    // it: the engine does not name the product.
    static void SetUserAgent(std::string userAgent);

    // Helpers, exposed for tests.
    static bool IsAllowedUrl(std::string_view url);
    // The byte offset of the first invalid sequence, or npos when the text is valid UTF-8.
    static size_t FindInvalidUtf8(std::string_view text);
};

}  // namespace engine
