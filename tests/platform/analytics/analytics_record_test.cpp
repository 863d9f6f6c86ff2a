/*
 * Drives the analytics singletons through the application fixture and checks what a delivery
 * leaves behind: an entry in memory, a line in the log and, when an output is open, a JSON line on
 * disk. Events come in straight through Record or by way of Attribution and AppEvents, which end
 * in the same record. Stepping the application moves the frame number stamped on deliveries and
 * the clock that AppEvents waits on. Settings such as the output or the keeping flag therefore
 * have to be made before the events they are meant to affect.
 */
#include "platform/analytics/analytics_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/analytics/app_events.h"
#include "platform/analytics/attribution.h"
#include "tests/support/app_fixture.h"

namespace {

using platform::AnalyticsRecord;

class AnalyticsRecordTest : public AppFixture {};

TEST_F(AnalyticsRecordTest, EachDeliveryIsKeptLoggedAndWrittenAsOneJsonLine) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(getpid()) + ".jsonl");
    std::string error;
    ASSERT_TRUE(AnalyticsRecord::Instance().OpenOutput(file.string(), error)) << error;
    // Two frames pass first, so the stamp checked below is 2 and cannot be mistaken for a zero
    // default.
    Step(2);
    platform::Attribution::Instance().SendEvent("af_level_achieved3", {});
    // The value a"b tells the two formats apart: the log prints it raw, while the JSON line has to
    // escape the quote as a\"b.
    AnalyticsRecord::Instance().Record(
        {"AppEvents", "event", "Loading_start", {{"ab_group", "2"}, {"quote", "a\"b"}}});

    ASSERT_EQ(AnalyticsRecord::Instance().Deliveries().size(), 2u);
    EXPECT_EQ(AnalyticsRecord::Instance().Deliveries()[0].frame, 2);
    EXPECT_TRUE(engine::Log::Contains("Attribution: af_level_achieved3 {}"));
    EXPECT_TRUE(engine::Log::Contains("AppEvents: Loading_start {ab_group=2, quote=a\"b}"));
    // Nothing closes the output before it is read back, so both lines must already have reached
    // the disk by now.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(
        text.str(),
        "{\"service\":\"Attribution\",\"kind\":\"event\",\"name\":\"af_level_achieved3\",\"parameters\":{},"
        "\"frame\":2}\n"
        "{\"service\":\"AppEvents\",\"kind\":\"event\",\"name\":\"Loading_start\",\"parameters\":{\"ab_"
        "group\":"
        "\"2\",\"quote\":\"a\\\"b\"},\"frame\":2}\n");
    std::filesystem::remove(file);

    // A failed open returns false and fills error with the path followed by the system's reason.
    EXPECT_FALSE(AnalyticsRecord::Instance().OpenOutput("/no/such/folder/ev.jsonl", error));
    EXPECT_EQ(error, "cannot write the analytics file /no/such/folder/ev.jsonl: No such file or directory");
}

// A file that stops taking lines (a full disk) says so once, with the reason, and the run goes on.
TEST_F(AnalyticsRecordTest, AWriteThatFailsIsOneErrorLineWithTheReason) {
    // On Linux this device opens normally and then fails writes with "no space left", which gives
    // a full disk without filling one.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string error;
    ASSERT_TRUE(AnalyticsRecord::Instance().OpenOutput("/dev/full", error)) << error;
    // Three failing writes must give a single error line, yet all three events stay findable:
    // keeping in memory does not depend on the file.
    for (int i = 0; i < 3; ++i) AnalyticsRecord::Instance().Record({"AppEvents", "event", "Tick", {}});
    EXPECT_EQ(engine::Log::Count("cannot write the analytics file /dev/full: No space left on device"), 1);
    EXPECT_EQ(AnalyticsRecord::Instance().Find("AppEvents", "Tick").size(), 3u);
}

// A long run keeps no deliveries in memory: they are still logged.
TEST_F(AnalyticsRecordTest, WithoutKeepingDeliveriesAreOnlyLogged) {
    AnalyticsRecord::Instance().Record({"AppEvents", "event", "Before", {}});
    // Turning keeping off also discards what was already kept, so "Before" is gone at once.
    AnalyticsRecord::Instance().SetKeeping(false);
    EXPECT_TRUE(AnalyticsRecord::Instance().Deliveries().empty());
    AnalyticsRecord::Instance().Record({"AppEvents", "event", "After", {}});
    EXPECT_TRUE(AnalyticsRecord::Instance().Deliveries().empty());
    EXPECT_TRUE(engine::Log::Contains("AppEvents: After {}"));
}

TEST_F(AnalyticsRecordTest, AppEventsAreReadyTheirDelayAfterTheStartAndDropWhatComesBefore) {
    platform::AppEvents& sdk = platform::AppEvents::Instance();
    sdk.settings.readyDelay = 0.5;
    int ready = 0;
    sdk.Init([&] { ++ready; });
    // The second Init must be ignored. Adding 100 shows which callback ran: 1 means the first
    // alone, 100 the second alone, 101 both.
    sdk.Init([&] { ready += 100; });
    sdk.LogAppEvent("Early");
    EXPECT_TRUE(
        engine::Log::Contains("AppEvents: not initialized, Early is dropped", engine::LogLevel::Warning));
    // The fixture's frame is 1/60 s, so 0.5 s is reached on the 30th step and 29 steps stop just
    // short of it.
    Step(29);
    EXPECT_FALSE(sdk.IsInitialized());
    Step();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(ready, 1) << "the first start's callback, once";
    sdk.LogAppEvent("Late");
    EXPECT_EQ(AnalyticsRecord::Instance().Find("AppEvents", "Late").size(), 1u);
    // An event sent too early is dropped for good and is not replayed once the SDK is ready.
    EXPECT_TRUE(AnalyticsRecord::Instance().Find("AppEvents", "Early").empty());
}

}  // namespace
