/*
 * Checks the order and the frame in which the ad SDK raises its events for rewarded videos and
 * interstitials. The fixture subscribes to the events and writes each one into a journal, and a
 * test sets the SDK's settings, makes a call, steps frames and compares the whole journal, so a
 * missing, extra or misplaced event fails it. Nothing is answered before Start; after it, answers
 * come in later frames and not inside the call. The last test reaches the same settings through
 * the debug console.
 */
#include "platform/ads/ad_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "platform/debug/debug_console.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/support/app_fixture.h"

namespace {

using platform::AdError;
using platform::AdSdk;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;
using InterstitialFill = platform::AdSdkSettings::InterstitialFill;

// Every event of the stand-in as "Name@frame" (frames counted from `origin`), with its argument.
class AdSdkTest : public AppFixture {
protected:
    // The listeners are in place before a test starts the SDK, so its start-up reports are
    // journalled too.
    AdSdkTest() : sdk(AdSdk::Instance()) {
        Listen(sdk.RewardedVideoOpened, "Opened");
        Listen(sdk.RewardedVideoStarted, "Started");
        Listen(sdk.RewardedVideoEnded, "Ended");
        Listen(sdk.RewardedVideoClosed, "Closed");
        Listen(sdk.InterstitialReady, "Ready");
        Listen(sdk.InterstitialOpened, "InterOpened");
        Listen(sdk.InterstitialShowSucceeded, "InterSucceeded");
        Listen(sdk.InterstitialClosed, "InterClosed");
        subscriptions.push_back(sdk.RewardedVideoRewarded.Subscribe(
            [this](std::string placement) { Note("Rewarded " + placement); }));
        subscriptions.push_back(sdk.RewardedVideoAvailabilityChanged.Subscribe(
            [this](bool available) { Note(available ? "Available" : "Unavailable"); }));
        subscriptions.push_back(sdk.RewardedVideoShowFailed.Subscribe(
            [this](AdError e) { Note("Failed " + std::to_string(e.code)); }));
        subscriptions.push_back(sdk.InterstitialShowFailed.Subscribe(
            [this](AdError e) { Note("InterFailed " + std::to_string(e.code)); }));
        subscriptions.push_back(sdk.InterstitialLoadFailed.Subscribe(
            [this](AdError e) { Note("LoadFailed " + std::to_string(e.code) + " " + e.description); }));
    }

    // For events without an argument; those with one are subscribed above with a lambda that
    // writes the argument down. The name is captured by value because the listener outlives this
    // call.
    void Listen(engine::Event<>& event, std::string name) {
        subscriptions.push_back(event.Subscribe([this, name] { Note(name); }));
    }
    // Stamps the entry with the frames passed since origin, so the expected lists do not depend on
    // how long the app ran before.
    void Note(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(engine::Time::frameCount() - origin));
    }
    // Starts the SDK and lets its start-up reports go by.
    void StartQuietly() {
        // The start-up reports come one frame after Start, so two frames let them pass before the
        // journal is cleared. An interstitial asked for earlier is ready by then.
        sdk.Start();
        Step(2);
        journal.clear();
    }
    // Makes the current frame zero; called right before an action, so that @1 means the frame
    // after it.
    void From() { origin = engine::Time::frameCount(); }

    AdSdk& sdk;
    std::vector<std::string> journal;
    // Declared after the journal and therefore destroyed before it, while the listeners' target
    // still exists.
    std::vector<engine::Subscription> subscriptions;
    int64_t origin = 0;
};

TEST_F(AdSdkTest, EachRewardedOutcomeRaisesItsEventsInLaterFrames) {
    struct Case {
        ShowOutcome outcome;
        std::vector<std::string> events;
    };
    // Three outcomes pay, and they differ in when: before Ended, after Closed in the same frame,
    // or one frame after Closed. A caller may therefore not take a close without a reward as the
    // final word. Skipped closes without Ended or a reward, and NoAnswer raises nothing at all.
    const Case cases[] = {
        {ShowOutcome::Watched, {"Opened@1", "Started@1", "Rewarded RV_REVIVE@2", "Ended@2", "Closed@2"}},
        {ShowOutcome::RewardInCloseFrame,
         {"Opened@1", "Started@1", "Ended@2", "Closed@2", "Rewarded RV_REVIVE@2"}},
        {ShowOutcome::RewardAfterClose,
         {"Opened@1", "Started@1", "Ended@2", "Closed@2", "Rewarded RV_REVIVE@3"}},
        {ShowOutcome::Skipped, {"Opened@1", "Started@1", "Closed@2"}},
        {ShowOutcome::ShowFailed, {"Failed 1023@1"}},
        {ShowOutcome::NoAnswer, {}},
    };
    StartQuietly();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        journal.clear();
        sdk.settings.showOutcome = c.outcome;
        sdk.settings.showErrorCode = 1023;
        From();
        sdk.ShowRewardedVideo("RV_REVIVE");
        // The outcome is taken when the show is asked for.
        sdk.settings.showOutcome = ShowOutcome::Watched;
        // Five frames go past the latest expected event, at frame 3, so a late extra one would be
        // seen.
        Step(5);
        EXPECT_EQ(journal, c.events);
    }
    // One call per case: shows that fail or stay unanswered are recorded as well.
    EXPECT_EQ(sdk.CallCount("ShowRewardedVideo"), 6);
    EXPECT_EQ(sdk.calls().back().argument, "RV_REVIVE");
}

TEST_F(AdSdkTest, AnOpenAdStaysOnScreenForItsLengthInRealTime) {
    // Asked for before the start, so that StartQuietly brings the ad up and drops its Ready report
    // from the journal.
    sdk.LoadInterstitial();
    StartQuietly();
    sdk.settings.adLength = 3;
    // Game time stands still, so the ad's three seconds can only run down on real time.
    engine::Time::SetTimeScale(0.0f);
    From();
    sdk.ShowInterstitial("DefaultInterstitial");
    EXPECT_FALSE(sdk.OnScreen()) << "not before it opens";
    Step();
    ASSERT_TRUE(sdk.OnScreen());
    EXPECT_EQ(sdk.OnScreen()->kind, platform::AdOnScreen::Kind::Interstitial);
    EXPECT_EQ(sdk.OnScreen()->placement, "DefaultInterstitial");
    EXPECT_NEAR(sdk.OnScreen()->secondsLeft, 3.0, 1e-6);
    // 90 frames are 1.5 s, half the ad's length. It opened in frame 1, so after 180 frames it
    // closes in frame 181.
    Step(90);
    EXPECT_NEAR(sdk.OnScreen()->secondsLeft, 1.5, 1e-3);
    Step(90);
    EXPECT_FALSE(sdk.OnScreen());
    EXPECT_EQ(journal, (std::vector<std::string>{"InterOpened@1", "InterSucceeded@1", "InterClosed@181"}));
}

TEST_F(AdSdkTest, ALoadAskedBeforeTheStartIsServedAfterItAndAShowUsesTheAdUp) {
    sdk.LoadInterstitial();
    Step(3);
    EXPECT_TRUE(journal.empty()) << "nothing before the start";
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());

    // The publisher SDK's start is what starts this one.
    From();
    platform::PublisherSdk::Instance().Initialize();
    EXPECT_TRUE(sdk.IsStarted());
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Available@1", "Ready@1"}));
    EXPECT_TRUE(sdk.IsInterstitialReady());

    journal.clear();
    From();
    // The show takes the ad at once, before a frame passes, so the second show in the same frame
    // finds none and fails with 509 a frame later.
    sdk.ShowInterstitial("DefaultInterstitial");
    EXPECT_FALSE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial("DefaultInterstitial");
    Step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"InterFailed 509@1"})) << "the second show had no ad";

    journal.clear();
    sdk.settings.interstitialFill = InterstitialFill::LoadFails;
    sdk.settings.loadErrorCode = 606;
    From();
    sdk.LoadInterstitial();
    // Two loads in the same frame bring a single answer.
    sdk.LoadInterstitial();
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"LoadFailed 606 Load Fail - No fill@1"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());
}

TEST_F(AdSdkTest, AvailabilityIsReportedAtStartAndOnEveryChangeAndAShowWithoutFillFails) {
    sdk.settings.rewardedFill = false;
    From();
    sdk.Start();
    // A second Start does nothing: availability is reported once, and one Start call is counted.
    sdk.Start();
    Step();
    // Asked in frame 1 with no fill, so the failure comes in frame 2, the same frame that reports
    // the fill set on the next line.
    sdk.ShowRewardedVideo("RV_GETSKIN");
    sdk.SetRewardedFill(true);
    Step(2);
    // Setting the value it already has is no change, and going off and on again within one frame
    // ends where it began, so the journal gains nothing.
    sdk.SetRewardedFill(true);
    sdk.SetRewardedFill(false);
    sdk.SetRewardedFill(true);
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Unavailable@1", "Failed 509@2", "Available@2"}));
    EXPECT_EQ(sdk.CallCount("Start"), 1);
}

TEST_F(AdSdkTest, DebugConsoleOptionsSteerTheSettings) {
    using platform::DebugConsole;
    // The options are looked up by their exact names, so renaming one breaks this test. The check
    // is fatal because a result of Find is dereferenced below.
    for (const char* name : {"Ad SDK show skipped", "Ad SDK show no answer", "Ad SDK rewarded fill",
                             "Ad SDK interstitial fill", "Ad SDK ad length"})
        ASSERT_NE(DebugConsole::Find(name), nullptr) << name;
    EXPECT_EQ(DebugConsole::Find("Ad SDK show skipped")->category, "Ad SDK");

    EXPECT_TRUE(DebugConsole::Press("Ad SDK show skipped"));
    EXPECT_EQ(sdk.settings.showOutcome, ShowOutcome::Skipped);
    EXPECT_EQ(DebugConsole::GetText(*DebugConsole::Find("Ad SDK next show")), "Skipped: closed, no reward");
    EXPECT_TRUE(DebugConsole::Press("Ad SDK show fails"));
    // The error code is an option of its own: setting it leaves the chosen outcome as it was.
    EXPECT_TRUE(DebugConsole::SetNumber("Ad SDK show error code", 526));
    EXPECT_EQ(sdk.settings.showOutcome, ShowOutcome::ShowFailed);
    EXPECT_EQ(sdk.settings.showErrorCode, 526);
    EXPECT_TRUE(DebugConsole::SetToggle("Ad SDK rewarded fill", false));
    EXPECT_FALSE(sdk.settings.rewardedFill);
    // Choices are set by index, and index 1 must stay the failing load, so the order of the
    // choices matters.
    EXPECT_TRUE(DebugConsole::SetChoice("Ad SDK interstitial fill", 1));
    EXPECT_EQ(sdk.settings.interstitialFill, InterstitialFill::LoadFails);
    EXPECT_TRUE(DebugConsole::SetNumber("Ad SDK ad length", 3));
    EXPECT_DOUBLE_EQ(sdk.settings.adLength, 3.0);
}

}  // namespace
