/*
 * Runs each GET on one lazily started worker and brings its result back to the main thread. Ask
 * files the callback under a fresh id and queues a Job; Work takes jobs in order and runs Perform
 * on each; Finish pushes a closure that finds the callback again by id. The mutex guards the job
 * queue, while the callback map needs no lock because the worker passes on only the id. One stop
 * flag ends both the idle wait and a running transfer.
 */
#include "engine/net/http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/exception.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct Job {
    uint64_t id;
    std::string url;
    double timeout;
    int64_t askedInFrame;
    std::string userAgent;
};

std::string g_userAgent;  // main thread; each job takes a copy

struct Body {
    std::string text;
    bool tooBig = false;
};

// curl hands over the body in chunks and treats a return other than n as an abort. The size is
// checked before appending, so text never passes the limit: exactly 33554432 bytes are accepted,
// one more is refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->text.size() + n > Http::kMaxBodyBytes) {
        body->tooBig = true;
        return 0;  // makes curl stop with a write error
    }
    body->text.append(data, n);
    return n;
}

// curl calls this repeatedly during a transfer, and a nonzero return aborts it, so shutdown need
// not wait for the request's full timeout.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

HttpResult Perform(const Job& job, std::atomic<bool>& stop) {
    HttpResult r;
    r.url = job.url;
    CURL* h = curl_easy_init();
    if (!h) {
        r.error = "cannot start a request";
        return r;
    }
    Body body;
    char message[CURL_ERROR_SIZE] = {0};
    const long ms = static_cast<long>(job.timeout * 1000.0);
    curl_easy_setopt(h, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // Transfers run off the main thread, where curl must not use signals for its timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    // To curl a zero here means no time limit, so anything that truncates to 0 ms becomes 1 ms:
    // 0.0004 s gives 0, then 1.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms > 0 ? ms : 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (!job.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, job.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stop);
    const CURLcode rc = curl_easy_perform(h);
    // Must be read before the cleanup frees the handle. After redirects this is the last
    // response's status.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(h);

    // Tested before rc, because the abort in WriteBody also makes rc an error and curl's message
    // would hide the real cause.
    if (body.tooBig) {
        r.error = "response body larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        r.error = message[0] ? message : curl_easy_strerror(rc);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
        // The text of an error page is passed on as received, without the UTF-8 check or the
        // removal of a byte-order mark.
        r.body = std::move(body.text);
    } else {
        std::string_view text = body.text;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        // The offset counts from after a dropped byte-order mark: a bad byte at 5 in the raw body
        // is then reported as 2.
        const size_t bad = Http::FindInvalidUtf8(text);
        if (bad != std::string_view::npos) {
            r.error = "response body is not valid UTF-8 (at byte " + std::to_string(bad) + ")";
        } else {
            r.success = true;
            r.body = std::string(text);
        }
    }
    return r;
}

// Per-application: the worker thread and the jobs; finished results go through the engine's queue
// of outside callbacks, and the callbacks stay on the main thread.
class HttpClient {
public:
    HttpClient() : queue_(detail::Core::Get().callbacks) {
        static std::once_flag once;
        // curl's global setup serves the whole process and must precede the worker's first handle;
        // later clients skip it.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~HttpClient() {
        {
            // Setting the flag under the mutex keeps the worker from testing it, missing the
            // notify and then sleeping forever. The join then ensures that Work no longer uses the
            // members when they are destroyed.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void Ask(const std::string& url, Http::Callback done, double timeout) {
        const uint64_t id = ++nextId_;
        // Stored before the URL check, so a refused request also counts as pending and gets its
        // answer through Finish, like any other.
        callbacks_[id] = std::move(done);
        const int64_t frame = Time::frameCount();
        if (!Http::IsAllowedUrl(url)) {
            HttpResult r;
            r.url = url;
            r.error = "only http and https URLs are accepted";
            Finish(id, frame, std::move(r));
            return;
        }
        std::lock_guard lock(mutex_);
        jobs_.push_back({id, url, timeout, frame, g_userAgent});
        // The first accepted request starts the thread. Work locks the same mutex, so it waits
        // until Ask has returned.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
        wake_.notify_one();
    }

    size_t pending() const { return callbacks_.size(); }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            // The predicate covers spurious wakeups and jobs queued before the wait began. Stop is
            // tested first afterwards, so jobs still queued at shutdown are dropped.
            wake_.wait(lock, [&] { return stop_.load() || !jobs_.empty(); });
            if (stop_) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            // Released during the transfer so that Ask never blocks the main thread on the
            // network; the job was moved out and is no longer shared.
            lock.unlock();
            HttpResult r = Perform(job, stop_);
            Finish(job.id, job.askedInFrame, std::move(r));
            lock.lock();
        }
    }

    // Any thread. Never back in the frame that asked: results come one after another, so the
    // order asked holds.
    void Finish(uint64_t id, int64_t askedInFrame, HttpResult result) {
        queue_.Push({"Http",
                     [this, id, result = std::move(result)] {
                         auto it = callbacks_.find(id);
                         if (it == callbacks_.end()) return;
                         // Moved out and erased before the call, so a callback that asks again or
                         // reads pendingCount no longer finds itself in the map.
                         Http::Callback done = std::move(it->second);
                         callbacks_.erase(it);
                         if (done) done(result);
                     },
                     askedInFrame + 1});
    }

    detail::CallbackQueueState& queue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Atomic because Progress reads it in mid-transfer without the mutex.
    std::atomic<bool> stop_{false};
    std::deque<Job> jobs_;
    std::thread worker_;
    // Main thread only.
    uint64_t nextId_ = 0;
    std::map<uint64_t, Http::Callback> callbacks_;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

void Http::Get(const std::string& url, Callback done, double timeoutSeconds) {
    if (!Application::Current()) throw Exception("Http: no running Application to deliver the result in");
    Application::Service<HttpClient>().Ask(url, std::move(done), timeoutSeconds);
}

size_t Http::pendingCount() {
    auto* client = Application::FindService<HttpClient>();
    return client ? client->pending() : 0;
}

void Http::SetUserAgent(std::string userAgent) {
    g_userAgent = std::move(userAgent);
}

bool Http::IsAllowedUrl(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

// The lead byte gives the length and top bits, and each continuation byte adds six more: E2 82 AC
// has length 3 and yields 0x20AC.
size_t Http::FindInvalidUtf8(std::string_view s) {
    size_t i = 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < s.size()) {
        const unsigned char c = byte(i);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end is reported at its lead byte; this also keeps the reads
        // below in range.
        if (i + len > s.size()) return i;
        for (size_t k = 1; k < len; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin holds the smallest value that needs each length: C0 80 decodes to 0, below 0x80,
        // and fails.
        if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return i;
        i += len;
    }
    return std::string_view::npos;
}

}  // namespace engine
