#include "platform/publisher/publisher_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/net/http.h"
#include "tests/support/app_fixture.h"

namespace {

using platform::PublisherSdk;
using Outcome = platform::PublisherSdkSettings::Outcome;

// Subscribes once for the whole test. The subscriptions outlast sdk.Clear(), as later starts in
// the same test still reach the journal.
class PublisherSdkTest : public AppFixture {
protected:
    PublisherSdkTest() : sdk(PublisherSdk::Instance()) {
        // Frames of 0.1 s turn delays into small counts: a delay of 0.3 s is due three frames
        // after the start.
        app->SetFrameTime(0.1);
        // Entries read like "failed 7 @9": the result, the code and the frame on which it was
        // reported.
        loaded = sdk.ConfigurationLoaded.Subscribe([this](bool ok, int code) {
            journal.push_back((ok ? "loaded " : "failed ") + std::to_string(code) + " @" +
                              std::to_string(engine::Time::frameCount()));
        });
        ready = sdk.Ready.Subscribe(
            [this] { journal.push_back("ready @" + std::to_string(engine::Time::frameCount())); });
    }

    PublisherSdk& sdk;
    std::vector<std::string> journal;
    engine::Subscription loaded, ready;
};

TEST_F(PublisherSdkTest, EachOutcomeReportsOnceTheDelayHasPassedInUnscaledTime) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> reports;
        bool ready;
    };
    // The code set below is 7, but it appears only with a failed load; a successful one reports 0.
    // LoadFailedThenReady shows that the SDK can become ready without a configuration.
    const Case cases[] = {
        {Outcome::Ready, {"loaded 0 @4", "ready @4"}, true},
        {Outcome::LoadFailed, {"failed 7 @4"}, false},
        {Outcome::LoadFailedThenReady, {"failed 7 @4", "ready @4"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Without this the SDK would still count as started from the previous case, and its
        // Initialize would add no reports.
        sdk.Clear();
        journal.clear();
        sdk.settings.outcome = c.outcome;
        sdk.settings.errorCode = 7;
        sdk.settings.reportDelay = 0.3;
        // A paused game still hears from the SDK.
        engine::Time::SetTimeScale(0.0f);
        const int64_t start = engine::Time::frameCount();
        sdk.Initialize();
        // The repeated call must not double the reports or restart the wait.
        sdk.Initialize();
        // Six frames are 0.6 s, twice the delay, which leaves room for a wrongly repeated report
        // to show up.
        for (int i = 0; i < 6; ++i) Step();
        std::vector<std::string> expected;
        for (const std::string& r : c.reports) {
            // Frame numbers in the table count from the frame of the start.
            const size_t at = r.find('@');
            // The table counts the starting frame as 1, hence the minus one. With a start on frame
            // 6, "ready @4" becomes "ready @9", three frames of 0.1 s later.
            expected.push_back(r.substr(0, at + 1) + std::to_string(start + std::stoi(r.substr(at + 1)) - 1));
        }
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(sdk.IsReady(), c.ready);
    }
}

// Even with a delay of 0 nothing is reported from inside Initialize. The caller can finish its own
// setup before the callbacks run on the next frame.
TEST_F(PublisherSdkTest, NoDelayStillWaitsForALaterFrame) {
    sdk.settings.reportDelay = 0;
    Step();
    sdk.Initialize();
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded 0 @2", "ready @2"}));
}

TEST_F(PublisherSdkTest, ReportsTakeTheirTurnAmongAllOutsideCallbacks) {
    sdk.settings.reportDelay = 0;
    Step();
    // The address is refused, yet that answer also waits for the next frame. It was asked for
    // before Initialize, so it comes before the SDK's reports.
    engine::Http::Get("ftp://refused", [this](const engine::HttpResult&) { journal.push_back("http"); });
    sdk.Initialize();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"http", "loaded 0 @2", "ready @2"}));
}

TEST_F(PublisherSdkTest, RemoteValuesAreServedOnlyOnceTheConfigurationHasLoaded) {
    sdk.settings.remoteValues = {{"NewVersion", 2}};
    sdk.settings.reportDelay = 0;
    sdk.Initialize();
    EXPECT_FALSE(sdk.HasRemoteKey("NewVersion"));
    // Until the load has succeeded the caller's default is returned, here 1 instead of the
    // configured 2.
    EXPECT_EQ(sdk.GetRemoteInt("NewVersion", 1), 1);
    Step();
    EXPECT_TRUE(sdk.HasRemoteKey("NewVersion"));
    EXPECT_EQ(sdk.GetRemoteInt("NewVersion", 1), 2);
    // A key missing from the loaded configuration also gives the caller's default.
    EXPECT_EQ(sdk.GetRemoteInt("Interstitials_Start", 5), 5);

    sdk.Clear();
    sdk.settings.outcome = Outcome::LoadFailedThenReady;
    sdk.Initialize();
    Step();
    EXPECT_TRUE(sdk.IsReady());
    EXPECT_FALSE(sdk.HasRemoteKey("NewVersion")) << "a failed load serves no remote value";
}

TEST_F(PublisherSdkTest, ClearDropsAPendingReport) {
    sdk.settings.reportDelay = 0;
    sdk.Initialize();
    // The report would be due on the next frame. Clearing before then cancels it and also undoes
    // the initialized state.
    sdk.Clear();
    Step(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(sdk.IsInitialized());
}

TEST_F(PublisherSdkTest, LevelNotificationsAreLoggedAndAnsweredOnceAfterTheirDelayInUnscaledTime) {
    sdk.settings.levelAnswerDelay = 0.3;
    // With game time stopped, the answers can come due only if the delay is measured in unscaled
    // time.
    engine::Time::SetTimeScale(0.0f);
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed);
        int answers = 0;
        // The level number 5000000000 does not fit in 32 bits, so the log line also shows that it
        // is carried whole.
        if (completed)
            sdk.LevelCompleted(int64_t{5000000000}, [&] { ++answers; });
        else
            sdk.LevelFailed([&] { ++answers; });
        EXPECT_TRUE(engine::Log::Contains(completed ? "PublisherSdk: level completed 5000000000"
                                                    : "PublisherSdk: level failed"));
        // Two frames are 0.2 s of the 0.3 s delay. The next four pass it and leave time for a
        // second answer, which must not come.
        Step(2);
        EXPECT_EQ(answers, 0);
        Step(4);
        EXPECT_EQ(answers, 1);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PublisherSdkTest, LevelNotificationsGoUnansweredWhenSilencedOrCleared) {
    sdk.settings.levelAnswerDelay = 0;
    int answers = 0;
    sdk.settings.answersLevels = false;
    sdk.LevelCompleted(0, [&] { ++answers; });
    sdk.settings.answersLevels = true;
    // This call is made with answers switched on again, so it is Clear that keeps it from being
    // answered on the next frame.
    sdk.LevelFailed([&] { ++answers; });
    sdk.Clear();
    Step(3);
    EXPECT_EQ(answers, 0);
    sdk.LevelCompleted(1, {});  // no callback: only logged
    // Runs the frame on which an answer would be due, to show that an empty callback is not
    // called.
    Step();
}

}  // namespace
