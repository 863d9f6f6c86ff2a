/*
 * Runs the HTTP client against a small local server and checks what its callbacks receive and
 * when. A test asks with Http::Get, then steps the application's frames, during which results are
 * delivered. The fixture's Keep callback records a result together with its frame and phase, and
 * StepUntil alternates frames with short sleeps so that real network time can pass. The last test
 * needs neither server nor application and checks the UTF-8 scan alone.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "engine/core/time.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_http_server.h"

using engine::Http;
using engine::HttpResult;

namespace {

// /ok answers 200 with a UTF-8 body, /latin1 200 with a body that is not UTF-8, /slow never
// answers, anything else 404.
class TestServer : public TestHttpServer {
public:
    TestServer() {
        Route("/ok", "level,1\nna\xC3\xAFve \xE2\x9C\x93\n");
        // 0xEF opens a three-byte sequence in UTF-8, but a plain 'v' follows it, so the body is
        // invalid.
        Route("/latin1", "na\xEFve");
        Silent("/slow");
    }
};

// A port nothing listens on: bound, then closed.
int RefusingPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    // Reads back the port the system picked; this must happen before the socket is closed.
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// One callback's result with the frame and phase it ran in, taken during the callback because both
// have moved on by the time a test looks.
struct Delivery {
    HttpResult result;
    int64_t frame;
    int phase;
};

}  // namespace

class HttpTest : public AppFixture {
protected:
    std::vector<Delivery> got;
    Http::Callback Keep() {
        // Captures the fixture, so the callback must not run after the fixture is gone.
        return [this](const HttpResult& r) {
            got.push_back({r, engine::Time::frameCount(), app->core().time.phase});
        };
    }
    // Steps frames until `count` results came back (bounded, so a hang fails instead of blocking).
    void StepUntil(size_t count) {
        // With 5 ms of sleep after a frame that brings too little, the limit of 1000 frames means
        // giving up after roughly five seconds.
        for (int i = 0; i < 1000 && got.size() < count; ++i) {
            Step();
            if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(got.size(), count);
    }
};

TEST_F(HttpTest, OkIsDeliveredWithItsBodyInPhaseFourOfALaterFrame) {
    TestServer server;
    Step();
    const int64_t asked = engine::Time::frameCount();
    Http::Get(server.Url("/ok"), Keep());
    // The request counts as pending from the call itself, before a frame has run.
    EXPECT_EQ(Http::pendingCount(), 1u);
    StepUntil(1);
    const HttpResult& r = got[0].result;
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "level,1\nna\xC3\xAFve \xE2\x9C\x93\n");
    EXPECT_GT(got[0].frame, asked);
    EXPECT_EQ(got[0].phase, 4);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, FailuresComeBackAsFailuresInTheOrderAsked) {
    TestServer server;
    // The four requests end in different ways and may take different times, yet got[i] must belong
    // to the i-th request.
    Http::Get(server.Url("/missing"), Keep());
    Http::Get("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/ok", Keep());
    Http::Get(server.Url("/latin1"), Keep());
    Http::Get(server.Url("/ok"), Keep());
    StepUntil(4);
    EXPECT_FALSE(got[0].result.success);
    EXPECT_EQ(got[0].result.status, 404);
    EXPECT_NE(got[0].result.error.find("404"), std::string::npos);
    EXPECT_FALSE(got[1].result.success);
    // No HTTP answer arrived, so there is no status to report, just an error text.
    EXPECT_EQ(got[1].result.status, 0);
    EXPECT_FALSE(got[1].result.error.empty());
    // The server answered 200, but a body that is not UTF-8 turns the result into a failure.
    EXPECT_FALSE(got[2].result.success);
    EXPECT_NE(got[2].result.error.find("UTF-8"), std::string::npos);
    EXPECT_TRUE(got[3].result.success);
    EXPECT_EQ(got[3].result.url, server.Url("/ok"));
}

TEST_F(HttpTest, OtherSchemesAreRefusedWithoutTouchingTheNetwork) {
    TestServer server;
    // Besides other schemes, the list holds an address without a scheme, an empty one, and an http
    // one with no host.
    const std::string refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "127.0.0.1/ok", "", "http://",
                                   "gopher://127.0.0.1"};
    for (const auto& url : refused) Http::Get(url, Keep());
    EXPECT_TRUE(got.empty());  // never inside the call
    // A single frame is enough, since a refused request waits for no network.
    Step();
    ASSERT_EQ(got.size(), std::size(refused));
    for (const auto& d : got) {
        EXPECT_FALSE(d.result.success);
        EXPECT_NE(d.result.error.find("http and https"), std::string::npos);
    }
    EXPECT_EQ(server.served(), 0);
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Http::IsAllowedUrl("HTTPS://example.invalid/a"));
}

TEST_F(HttpTest, SilentServerTimesOut) {
    TestServer server;
    // The limit of 0.2 seconds is far below the time StepUntil is prepared to wait, so the
    // client's own timeout must end the request.
    Http::Get(server.Url("/slow"), Keep(), 0.2);
    StepUntil(1);
    EXPECT_FALSE(got[0].result.success);
    EXPECT_NE(got[0].result.error.find("timed out"), std::string::npos) << got[0].result.error;
}

TEST_F(HttpTest, RequestStillRunningAtTeardownIsAbandoned) {
    TestServer server;
    bool called = false;
    Http::Get(
        server.Url("/slow"), [&](const HttpResult&) { called = true; }, 60.0);
    // Waits until the server has seen the request. Otherwise teardown might meet a request that
    // had not started, which would prove nothing about stopping one in progress.
    for (int i = 0; i < 1000 && server.requested().empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.requested(), std::vector<std::string>{"/slow"});
    const auto start = std::chrono::steady_clock::now();
    app.reset();
    // The request would run for a minute: teardown must cut it short, not wait it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(called);
    // The fixture gets a live application back in place of the one destroyed above.
    app = std::make_unique<engine::Application>();
}

TEST_F(HttpTest, CallbackThatThrowsIsLoggedAndTheNextStillRuns) {
    // Both requests are refused and delivered in the same frame, so the exception from the first
    // callback is raised just before the second is due.
    Http::Get("ftp://x", [](const HttpResult&) { throw engine::Exception("import broke"); });
    Http::Get("ftp://y", Keep());
    Step();
    EXPECT_TRUE(engine::Log::Contains("import broke", engine::LogLevel::Error));
    EXPECT_EQ(got.size(), 1u);
}

TEST(HttpUtf8, InvalidSequencesAreFoundAtTheirFirstByte) {
    // The number is the index where the bad sequence begins, not where the fault shows: in the
    // last row the wrong byte is at 2, but the sequence opened at 1. npos means the text is valid.
    const std::pair<std::string, size_t> cases[] = {
        {"plain ascii", std::string::npos},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::string::npos},  // 2, 3 and 4 bytes
        {"ab\xFF", 2},                                                // never a UTF-8 byte
        {"a\xC3", 1},                                                 // cut short
        {"a\xC0\xAF", 1},                                             // overlong '/'
        {"\xED\xA0\x80", 0},                                          // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", 0},                                      // past U+10FFFF
        {"x\xE2\x28\xA1", 1},                                         // bad continuation
    };
    for (const auto& [text, at] : cases) EXPECT_EQ(Http::FindInvalidUtf8(text), at) << text;
}
