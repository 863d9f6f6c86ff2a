/*
 * Drives the ads manager against a simulated ad SDK and checks that a request ends in one success
 * or one failure, with game time, sound, cooldown and counters as they should be afterwards. A
 * test chooses the SDK's behaviour through its settings, asks for an ad with callbacks from an
 * Outcomes object and steps frames until one has reported. The pause travels from the manager to
 * the time-scale registry, and from there to the engine through ScaleApplier on the next frame.
 * The last test leaves this fixture and goes through the game's real start instead.
 */
#include "game/services/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/manual_clock.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/boot.h"
#include "game/core/game_types.h"
#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "game/services/analytics/i_user_property_setter.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ad_sdk.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Ads::AdResult;
using Orvik::Ads::AdScreen;
using Orvik::Ads::AdsManager;
using Orvik::Ads::InterstitialScreen;
using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Analytics::AnalyticsParameters;
using Orvik::Analytics::AnalyticsType;
using ShowOutcome = platform::AdSdkSettings::ShowOutcome;

// 2021-01-04 12:00:00 UTC.
constexpr int64_t kNow = 1609761600;

// What the product route and the user properties received.
class RecordingProductAdapter : public Orvik::Analytics::IUserPropertySetter {
public:
    bool Initialized() const override { return true; }
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override {
        // Kept as a list rather than a map, so that order and repeats can be checked.
        events.emplace_back(name, parameters);
    }
    void SetUserProperty(const std::string& name, int value) override {
        properties.emplace_back(name, value);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
    std::vector<std::pair<std::string, int>> properties;
};

// Applies the time-scale registry to the engine every frame, as the game state does in the game.
class ScaleApplier : public engine::Behaviour {
public:
    // The registry changes within a call, the engine's scale only when this runs. That is why
    // tests read ManagerScale right after a request but step before they look at the engine's time
    // scale.
    void Update() override { engine::Time::SetTimeScale(TimeManager::Instance()->TimeScale()); }
};

// The index of the first log line from `from` on that contains the text; -1 when none.
int LineAfter(const std::string& text, int from) {
    const auto& lines = engine::Log::Lines();
    // The line at `from` is included, so one line could satisfy two texts in a row; the texts
    // looked for in sequence have to differ. A result of -1 must not be passed back in as the next
    // start.
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].text.find(text) != std::string::npos) return i;
    return -1;
}

// Every outcome one request reported.
struct Outcomes {
    int successes = 0;
    std::vector<AdResult> failures;
    // Both callbacks hold a pointer to this object, so it must outlive the request and must not be
    // moved or copied once they are handed out.
    std::function<void()> Success() {
        return [this] { ++successes; };
    }
    std::function<void(AdResult)> Failure() {
        return [this](AdResult r) { failures.push_back(r); };
    }
    // Anything above 1 means that a request was answered twice, which many tests check after a few
    // extra frames.
    int count() const { return successes + static_cast<int>(failures.size()); }
};

// The manager with the ad SDK started by the publisher SDK, a rewarded video available and an
// interstitial ready; game time follows the registry; the save is in memory, the calendar clock
// the test's, and the ads last no time (0 s).
class AdsManagerTest : public AppFixture {
protected:
    AdsManagerTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // The engine owns the clock; the pointer kept here is for moving the time.
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow));
        // Clears time scales that may still be registered, so that a test starts with the game
        // running.
        TimeManager::Instance()->Reset();
        MakeObject("scale")->AddComponent<ScaleApplier>();
        manager = AdsManager::Instance();
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        // Through its start, so that it leaves the save alone from then on.
        AnalyticsAggregator::Instance();
        // Stops as soon as the settings are complete, and gives up after ten frames so that a
        // failed start cannot hang the test.
        for (int i = 0; i < 10 && !AnalyticsAggregator::isSettingsComplit; ++i) Step();
        // A plain pointer to a member of this fixture, which the destructor has to take out again.
        AnalyticsAggregator::Instance()->adapters[AnalyticsType::Amplitude] = &product;
        Step();
    }
    // Members are destroyed right after this body and before the base fixture, so the aggregator
    // must lose its pointer to `product` here; anything logged later would reach a dead object.
    ~AdsManagerTest() override {
        if (AnalyticsAggregator::isSettingsComplit)
            AnalyticsAggregator::Instance()->adapters.erase(AnalyticsType::Amplitude);
    }

    static platform::AdSdk& Sdk() { return platform::AdSdk::Instance(); }
    static Inventory& Save() { return *Inventory::Instance(); }
    // The manager's own entry in the registry, filed under its game object. Other entries, such as
    // the "test" one set below, do not show here.
    float ManagerScale() const { return TimeManager::Instance()->GetTimeScale(manager->gameObject()); }
    // Steps until the request has reported; false when it did not within `frames`.
    bool StepUntilAnswered(const Outcomes& o, int frames = 20) {
        // Stops in the frame of the first report, so a second one has to be looked for with
        // further steps. An already answered request takes no step.
        for (int i = 0; i < frames && o.count() == 0; ++i) Step();
        return o.count() > 0;
    }
    // The SDK's events of an ad that was answered already.
    static void RaiseStrayRewardedEvents() {
        // Each of the four could do its own harm when it comes late: pause the game, pay a reward,
        // end an ad or report a failure.
        Sdk().RewardedVideoOpened.Invoke();
        Sdk().RewardedVideoRewarded.Invoke("RV_DOUBLE_COINS");
        Sdk().RewardedVideoClosed.Invoke();
        Sdk().RewardedVideoShowFailed.Invoke({1022, "late"});
    }
    // An interstitial due now: past the cooldown and at the level gate.
    void MakeInterstitialDue() {
        // 1000 s is far beyond the 40 s cooldown, and the tests move the clock only forward, so
        // this stays due. The level is set to exactly the gate, the lowest that passes.
        Save().InterstitialTimestamp.SetValue(kNow - 1000);
        Save().SetCompletion(Save().levelStartInterstitial.Value(), 0, 0);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> AdEvents() const {
        std::vector<std::pair<std::string, AnalyticsParameters>> found;
        // Leaves out the events that are not about ads, so the expected list can be compared by
        // length.
        for (const auto& [name, parameters] : product.events)
            if (name.find("_video_") != std::string::npos) found.emplace_back(name, parameters);
        return found;
    }

    engine::ManualClock* clock = nullptr;
    AdsManager* manager = nullptr;
    RecordingProductAdapter product;
};

TEST_F(AdsManagerTest, EveryRewardedSdkSequenceEndsInExactlyOneOutcomeWithTimeAndSoundBack) {
    struct Case {
        ShowOutcome sdk;
        // Matters only for ShowFailed; the other outcomes carry 0.
        int errorCode;
        bool success;
        AdResult failure;
        // Real seconds from the request to its outcome, at least.
        double after;
    };
    const Case cases[] = {
        {ShowOutcome::Watched, 0, true, {}, 0},
        {ShowOutcome::RewardInCloseFrame, 0, true, {}, 0},
        {ShowOutcome::RewardAfterClose, 0, false, AdResult::USER_CANCELLED, 0},
        {ShowOutcome::Skipped, 0, false, AdResult::USER_CANCELLED, 0},
        {ShowOutcome::ShowFailed, 1022, false, AdResult::UNIDENTIFIED, 0},
        {ShowOutcome::ShowFailed, 4242, false, AdResult::UNIDENTIFIED, 0},
        {ShowOutcome::NoAnswer, 0, false, AdResult::UNIDENTIFIED, 10},
    };
    // The player's own switches: music off, which the video must not take for its own mute.
    Save().audioStatus.Value().isMusicMuted = true;
    Save().audioStatus.Save();
    // Muted playlists and muted everything are two separate switches. The video uses the second,
    // so its end can lift that one and leave the player's own choice standing.
    engine::AudioManager::MuteAllPlaylists();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.sdk) << " code " << c.errorCode);
        // Makes the time of this case differ from the last stored stamp; otherwise an unchanged
        // stamp and a renewed one would look the same.
        clock->Advance(100);
        Sdk().settings.showOutcome = c.sdk;
        Sdk().settings.showErrorCode = c.errorCode;
        const int64_t stampBefore = Save().InterstitialTimestamp.Value();
        const int savedBefore = Save().rewardedVideosCount.Value();
        const int runBefore = manager->videoShownCount;

        Outcomes o;
        const double asked = engine::Time::unscaledTime();
        manager->ShowRewardedVideo(o.Success(), o.Failure(), AdScreen::GETX2_WIN);
        // The SDK is asked within the request itself, with the placement that belongs to
        // GETX2_WIN.
        EXPECT_EQ(Sdk().calls().back().name, "ShowRewardedVideo");
        EXPECT_EQ(Sdk().calls().back().argument, "RV_DOUBLE_COINS");
        // The pause is registered at the request, before the video has opened; an interstitial
        // waits for its opening.
        EXPECT_EQ(ManagerScale(), 0.0f);
        EXPECT_TRUE(engine::AudioManager::everythingMuted());
        Step();
        // A failed show is answered in this frame, before the game would have stopped.
        if (c.sdk != ShowOutcome::ShowFailed) {
            EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game stands while the ad is up";
        }

        // 700 frames at 60 per second are about 11.7 s, enough for the 10 s the manager waits when
        // the SDK gives no answer.
        ASSERT_TRUE(StepUntilAnswered(o, 700));
        EXPECT_GE(engine::Time::unscaledTime() - asked, c.after - 1e-6);
        EXPECT_EQ(o.successes, c.success ? 1 : 0);
        EXPECT_EQ(o.failures, c.success ? std::vector<AdResult>{} : std::vector<AdResult>{c.failure});
        EXPECT_EQ(ManagerScale(), 1.0f);
        EXPECT_FALSE(engine::AudioManager::everythingMuted());
        EXPECT_TRUE(engine::AudioManager::playlistsMuted()) << "the player's music switch stays";
        EXPECT_FALSE(manager->IsShowingAd());
        // Only a watched video restarts the interstitial cooldown; a cancelled or failed one
        // leaves the old stamp.
        EXPECT_EQ(Save().InterstitialTimestamp.Value(), c.success ? clock->UnixSeconds() : stampBefore);
        EXPECT_EQ(Save().rewardedVideosCount.Value(), savedBefore + (c.success ? 1 : 0));
        EXPECT_EQ(manager->videoShownCount, runBefore + (c.success ? 1 : 0));

        // Late or repeated SDK events of an answered ad report nothing more.
        Step(3);
        // Raised while no request is open. If the opening were taken at face value, the game would
        // stand still with nothing left to start it again.
        RaiseStrayRewardedEvents();
        Step(3);
        EXPECT_EQ(o.count(), 1);
        EXPECT_EQ(ManagerScale(), 1.0f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(engine::AudioManager::everythingMuted());
    }
    EXPECT_TRUE(
        engine::Log::Contains("AdsManager: error - Show Fail - the ad could not be shown error code - 4242"));
    EXPECT_TRUE(engine::Log::Contains("AdsManager: the ad did not open within 10 s, counted as a failed show",
                                      engine::LogLevel::Warning));
    // Each line is looked for from the place of the one before, so other lines may lie between
    // them but the order must hold.
    const std::vector<std::string> order = {"AdsManager: rvPlacement - RV_DOUBLE_COINS",
                                            "AdsManager: ShowRewardedVideo - asking for RV availability",
                                            "AdsManager: ShowRewardedVideo - asking to show RV",
                                            "AdsManager: RV opened",
                                            "AdsManager: RV started",
                                            "AdsManager: RV rewarded",
                                            "AdsManager: RV ended",
                                            "AdsManager: RV closed"};
    int at = 0;
    for (const std::string& line : order) {
        at = LineAfter(line, at);
        ASSERT_GE(at, 0) << line;
    }
}

TEST_F(AdsManagerTest, ALateRewardIsNotPaidToTheNextCancelledVideo) {
    Outcomes first, second;
    Sdk().settings.showOutcome = ShowOutcome::RewardAfterClose;
    manager->ShowRewardedVideo(first.Success(), first.Failure(), AdScreen::REVIVE);
    ASSERT_TRUE(StepUntilAnswered(first));
    // Lets the reward arrive after the first request has been answered and before the second is
    // made.
    Step(2);
    // Without this the test would still pass if the late reward never came, and would prove
    // nothing.
    ASSERT_TRUE(engine::Log::Contains("AdsManager: RV rewarded"))
        << "the reward came after the close's frame";

    // This video brings no reward of its own, so a success here could only come from one
    // remembered from the first.
    Sdk().settings.showOutcome = ShowOutcome::Skipped;
    manager->ShowRewardedVideo(second.Success(), second.Failure(), AdScreen::REVIVE);
    ASSERT_TRUE(StepUntilAnswered(second));
    EXPECT_EQ(first.failures, std::vector<AdResult>{AdResult::USER_CANCELLED});
    EXPECT_EQ(second.failures, std::vector<AdResult>{AdResult::USER_CANCELLED});
    EXPECT_EQ(second.successes, 0);
}

TEST_F(AdsManagerTest, RewardedRequestsThatCannotBeShownFailAtOnceLeavingTheGameRunning) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        AdScreen screen;
        AdResult result;
    };
    const Case cases[] = {
        {"no internet",
         [] { engine::Application::internetReachability = engine::NetworkReachability::NotReachable; },
         AdScreen::LAB_GEM, AdResult::NO_INTERNET},
        {"no video", [] { Sdk().settings.rewardedFill = false; }, AdScreen::LAB_GEM, AdResult::NO_VIDEO},
        {"placement 17", [] {}, static_cast<AdScreen>(17), AdResult::NO_VIDEO},
        {"placement 25", [] {}, static_cast<AdScreen>(25), AdResult::NO_VIDEO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are shared by the cases, so each starts from a working network and an
        // available video and then breaks one thing.
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        Sdk().settings.rewardedFill = true;
        c.arrange();
        Step(2);
        Outcomes o;
        manager->ShowRewardedVideo(o.Success(), o.Failure(), c.screen);
        // No frame passes in between: the failure callback runs before ShowRewardedVideo returns,
        // and callers must be ready for that.
        EXPECT_EQ(o.failures, std::vector<AdResult>{c.result}) << "in the call itself";
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(ManagerScale(), 1.0f);
        EXPECT_FALSE(engine::AudioManager::everythingMuted());
        EXPECT_FALSE(manager->IsShowingAd());
        Step(3);
        EXPECT_EQ(o.count(), 1);
    }
    // Every case is turned down before the SDK is asked to show anything.
    EXPECT_EQ(Sdk().CallCount("ShowRewardedVideo"), 0);
    EXPECT_TRUE(engine::Log::Contains("AdsManager: no rewarded placement 17", engine::LogLevel::Error));
    EXPECT_TRUE(engine::Log::Contains("AdsManager: no rewarded placement 25", engine::LogLevel::Error));
    // Absent callbacks are skipped.
    Sdk().settings.rewardedFill = false;
    Step(2);
    // Neither callback is given here, and the next call gives only the failure one; both have to
    // return without calling an empty function.
    manager->ShowRewardedVideo(nullptr, nullptr, static_cast<AdScreen>(19));
    manager->ShowRewardedVideo(nullptr, &Orvik::UI::UIManager::OnAdManagerFailed, AdScreen::LAB_GEM);
    EXPECT_FALSE(manager->IsShowingAd());
}

TEST_F(AdsManagerTest, ARequestWhileAnAdIsOnScreenIsRefusedAndTheFirstCallerGetsItsOutcome) {
    // Half a second is 30 frames, so the first video is still up when the two other requests come
    // three frames later.
    Sdk().settings.adLength = 0.5;
    // Rules out the cooldown and the level gate as reasons, so the interstitial can only be
    // refused because of the video.
    MakeInterstitialDue();
    Outcomes first, video, inter;
    manager->ShowRewardedVideo(first.Success(), first.Failure(), AdScreen::SKIN_MENU);
    Step(3);
    manager->ShowRewardedVideo(video.Success(), video.Failure(), AdScreen::REVIVE);
    manager->ShowInterstitial(inter.Success(), inter.Failure(), InterstitialScreen::RESULT_WIN);
    EXPECT_EQ(video.failures, std::vector<AdResult>{AdResult::NO_VIDEO});
    EXPECT_EQ(inter.failures, std::vector<AdResult>{AdResult::NO_VIDEO});
    EXPECT_TRUE(
        engine::Log::Contains("AdsManager: an ad is on screen, the rewarded video at revive is refused",
                              engine::LogLevel::Warning));
    // The refused request must not leave its own name here, as the first ad's later events would
    // then carry the wrong screen.
    EXPECT_EQ(manager->currentScreenName, "skin_menu");
    EXPECT_EQ(ManagerScale(), 0.0f) << "the ad on screen keeps the game paused";

    // 60 frames are a full second, twice the length of the ad.
    ASSERT_TRUE(StepUntilAnswered(first, 60));
    Step(3);
    EXPECT_EQ(first.successes, 1);
    // The refused callers are not told again when the first ad ends.
    EXPECT_EQ(video.count(), 1);
    EXPECT_EQ(inter.count(), 1);
    EXPECT_EQ(Sdk().CallCount("ShowRewardedVideo"), 1);
    EXPECT_EQ(Sdk().CallCount("ShowInterstitial"), 0);
}

TEST_F(AdsManagerTest, ASuccessCallbackMayAskForTheNextAdAtOnce) {
    Outcomes second;
    bool firstPaid = false;
    manager->ShowRewardedVideo(
        [&] {
            firstPaid = true;
            // Called while the manager is still inside the first video's end. It has to be done
            // with that one before calling back: a clean-up after the callback would lift the
            // pause and the mute of this second video.
            manager->ShowRewardedVideo(second.Success(), second.Failure(), AdScreen::ACCELERATION_100);
        },
        nullptr, AdScreen::ACCELERATION);
    // Stops in the very frame of the first payment, so the checks below see the second video as it
    // begins.
    for (int i = 0; i < 20 && !firstPaid; ++i) Step();
    ASSERT_TRUE(firstPaid);
    EXPECT_TRUE(manager->IsShowingAd());
    EXPECT_EQ(ManagerScale(), 0.0f) << "the first video's end must not unpause the second";
    EXPECT_TRUE(engine::AudioManager::everythingMuted());
    ASSERT_TRUE(StepUntilAnswered(second));
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(ManagerScale(), 1.0f);
    EXPECT_FALSE(engine::AudioManager::everythingMuted());
}

TEST_F(AdsManagerTest, SimulatedAdsSucceedAfterOneRealSecondAtTimeScaleZero) {
    // Without ads on the platform the manager plays the ad out by itself with a timer. The missing
    // network and the empty fill set below would refuse a real request but do not matter here.
    manager->hasAds = false;
    EXPECT_FALSE(manager->IsPlatformWithVideo());
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    Sdk().settings.rewardedFill = false;
    MakeInterstitialDue();
    int started = 0;
    engine::Subscription startedSub = manager->rvStarted.Subscribe([&] { ++started; });
    const std::string sdkCallsBefore = std::to_string(Sdk().calls().size());

    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "rewarded video" : "interstitial");
        // More than the 40 s cooldown. The video's success stamps the current time, so without
        // this step the interstitial that follows would be refused.
        clock->Advance(60);
        Outcomes o;
        const double asked = engine::Time::unscaledTime();
        const double gameTime = engine::Time::time();
        if (video)
            manager->ShowRewardedVideo(o.Success(), o.Failure(), AdScreen::BOOSTER);
        else
            manager->ShowInterstitial(o.Success(), o.Failure(), InterstitialScreen::RESULT_LOSE);
        // A simulated ad turns the playlist volume down instead of muting everything, for the
        // video and the interstitial alike.
        EXPECT_FLOAT_EQ(engine::AudioManager::playlistMasterVolume(), 0.0f);
        EXPECT_FALSE(engine::AudioManager::everythingMuted());
        // One frame short of a second at 60 per second. The wait has to run on real time, as game
        // time stands at scale 0.
        Step(59);
        EXPECT_EQ(o.count(), 0) << "not before a second";
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        ASSERT_TRUE(StepUntilAnswered(o, 3));
        EXPECT_EQ(o.successes, 1);
        EXPECT_NEAR(engine::Time::unscaledTime() - asked, 1.0, 1.0 / 60 + 1e-6);
        // Allows for about three frames that may still pass at normal speed before the pause
        // reaches the engine.
        EXPECT_LT(engine::Time::time() - gameTime, 0.05) << "game time stood still meanwhile";
        EXPECT_EQ(ManagerScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::AudioManager::playlistMasterVolume(), 1.0f);
        EXPECT_EQ(Save().InterstitialTimestamp.Value(), clock->UnixSeconds()) << "the cooldown restarts";
    }
    // Two simulated ads but one start event: the interstitial does not raise rvStarted.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Save().rewardedVideosCount.Value(), 1);
    EXPECT_EQ(Save().interstitialsCoint.Value(), 1);
    EXPECT_EQ(std::to_string(Sdk().calls().size()), sdkCallsBefore) << "the SDK is never asked";
    EXPECT_TRUE(engine::Log::Contains("AdsManager: show editor"));
    EXPECT_TRUE(engine::Log::Contains("AdsManager: show editor interstitial"));

    // The editor simulates as well.
    manager->hasAds = true;
    // hasAds is true again, so the editor flag alone is enough to turn the real ads off.
    engine::Application::isEditor = true;
    EXPECT_FALSE(manager->IsPlatformWithVideo());
}

TEST_F(AdsManagerTest, InterstitialIsRefusedForNoAdsCooldownLevelGateAndMissingInternet) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        AdResult result;
    };
    // The first case also breaks the cooldown rule, yet gives UNIDENTIFIED, so the no-ads purchase
    // is checked before the cooldown. The level gate has no result of its own and reports
    // INTER_COOLDOWN.
    const Case cases[] = {
        {"no-ads flag during the cooldown",
         [] {
             Save().NoAds.SetValue(true);
             Save().InterstitialTimestamp.SetValue(kNow);
         },
         AdResult::UNIDENTIFIED},
        {"no-ads key", [] { Save().purchaseKeys.SetValue({Orvik::Data::PurchaseKey::NO_ADS}); },
         AdResult::UNIDENTIFIED},
        {"39 s after the last", [] { Save().InterstitialTimestamp.SetValue(kNow - 39); },
         AdResult::INTER_COOLDOWN},
        {"clock set 39 s back", [] { Save().InterstitialTimestamp.SetValue(kNow + 39); },
         AdResult::INTER_COOLDOWN},
        {"below the level gate", [] { Save().SetCompletion(4, 0, 0); }, AdResult::INTER_COOLDOWN},
        {"no internet",
         [] { engine::Application::internetReachability = engine::NetworkReachability::NotReachable; },
         AdResult::NO_INTERNET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        Save().NoAds.SetValue(false);
        // Another purchase is present in the unaffected state, so having bought something is not
        // enough to stop the ads.
        Save().purchaseKeys.SetValue({Orvik::Data::PurchaseKey::STARTER_PACK});
        // Runs before the case's own change, which then breaks what it needs to.
        MakeInterstitialDue();
        c.arrange();
        Outcomes o;
        manager->ShowInterstitial(o.Success(), o.Failure(), InterstitialScreen::RESULT_WIN);
        EXPECT_EQ(o.failures, std::vector<AdResult>{c.result});
        EXPECT_EQ(o.successes, 0);
        EXPECT_EQ(ManagerScale(), 1.0f);
        Step(3);
        EXPECT_EQ(o.count(), 1);
    }
    EXPECT_EQ(Sdk().CallCount("ShowInterstitial"), 0);

    // At exactly 40 s the interstitial is due.
    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    MakeInterstitialDue();
    // The border belongs to the allowed side: 39 s is refused above, 40 s passes.
    Save().InterstitialTimestamp.SetValue(kNow - 40);
    EXPECT_TRUE(manager->IsInterstitialAvailable());
    EXPECT_EQ(manager->currentTimestamp, kNow);
    Outcomes due;
    manager->ShowInterstitial(due.Success(), due.Failure(), InterstitialScreen::RESULT_WIN);
    ASSERT_TRUE(StepUntilAnswered(due));
    EXPECT_EQ(due.successes, 1);
}

TEST_F(AdsManagerTest, InterstitialSdkSequencesEndInExactlyOneOutcome) {
    struct Case {
        ShowOutcome sdk;
        int errorCode;
        bool success;
        double after;
    };
    const Case cases[] = {
        {ShowOutcome::Watched, 0, true, 0},        {ShowOutcome::Skipped, 0, true, 0},
        {ShowOutcome::ShowFailed, 1036, false, 0}, {ShowOutcome::ShowFailed, 12, false, 0},
        {ShowOutcome::NoAnswer, 0, false, 10},
    };
    // Long enough for the ad to be still open after two frames, when the pause is checked.
    Sdk().settings.adLength = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.sdk) << " code " << c.errorCode);
        clock->Advance(100);
        MakeInterstitialDue();
        // An earlier case may have used up the loaded ad, and the manager would then answer
        // NO_VIDEO instead of showing anything.
        if (!Sdk().IsInterstitialReady()) {
            Sdk().LoadInterstitial();
            Step(2);
        }
        Sdk().settings.showOutcome = c.sdk;
        Sdk().settings.showErrorCode = c.errorCode;
        // Counted after the load above, so the difference checked at the end comes from the
        // manager alone.
        const int loads = Sdk().CallCount("LoadInterstitial");
        const int savedBefore = Save().interstitialsCoint.Value();

        Outcomes o;
        const double asked = engine::Time::unscaledTime();
        manager->ShowInterstitial(o.Success(), o.Failure(), InterstitialScreen::RESULT_WIN);
        EXPECT_EQ(Sdk().calls().back().argument, "DefaultInterstitial");
        EXPECT_EQ(ManagerScale(), 1.0f) << "the game stops only once the ad has opened";
        // The ad opens within these frames; only then do the game and the music stop.
        Step(2);
        if (c.success) {
            EXPECT_EQ(ManagerScale(), 0.0f);
            EXPECT_FLOAT_EQ(engine::AudioManager::playlistMasterVolume(), 0.0f);
        }
        ASSERT_TRUE(StepUntilAnswered(o, 700));
        EXPECT_GE(engine::Time::unscaledTime() - asked, c.after - 1e-6);
        EXPECT_EQ(o.successes, c.success ? 1 : 0);
        EXPECT_EQ(o.failures,
                  c.success ? std::vector<AdResult>{} : std::vector<AdResult>{AdResult::UNIDENTIFIED});
        EXPECT_EQ(ManagerScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::AudioManager::playlistMasterVolume(), 1.0f);
        EXPECT_EQ(Save().interstitialsCoint.Value(), savedBefore + (c.success ? 1 : 0));
        // MakeInterstitialDue left the stamp long before the current time, so the two are equal
        // only if the manager has renewed it. A failed show does not start a cooldown.
        EXPECT_EQ(Save().InterstitialTimestamp.Value() == clock->UnixSeconds(), c.success);
        EXPECT_EQ(Sdk().CallCount("LoadInterstitial"), loads + (c.success ? 1 : 0))
            << "a close loads the next";
        // Late events again: an opening must not pause the game and a closing must not report a
        // second outcome.
        Sdk().InterstitialOpened.Invoke();
        Sdk().InterstitialClosed.Invoke();
        Step(2);
        EXPECT_EQ(o.count(), 1);
        EXPECT_EQ(ManagerScale(), 1.0f);
    }

    // A failed load leaves nothing to show: every request has no video and asks for a load.
    Sdk().settings.interstitialFill = platform::AdSdkSettings::InterstitialFill::LoadFails;
    Sdk().settings.loadErrorCode = 808;
    // Shown directly on the SDK, past the manager, to get rid of an ad that is still loaded. From
    // here on loads fail, so it cannot be replaced.
    if (Sdk().IsInterstitialReady()) Sdk().ShowInterstitial("used up elsewhere");
    Step(2);
    clock->Advance(100);
    MakeInterstitialDue();
    // Asked twice to show that one failed load does not stop the manager from trying again at the
    // next request.
    for (int request = 0; request < 2; ++request) {
        const int loads = Sdk().CallCount("LoadInterstitial");
        Outcomes missing;
        manager->ShowInterstitial(missing.Success(), missing.Failure(), InterstitialScreen::RESULT_LOSE);
        // Reported in the call itself; the request does not wait for the load it has just started.
        EXPECT_EQ(missing.failures, std::vector<AdResult>{AdResult::NO_VIDEO});
        EXPECT_EQ(Sdk().CallCount("LoadInterstitial"), loads + 1);
        Step(2);
    }
    // One failed load for each of the two requests.
    EXPECT_EQ(engine::Log::Count("AdsManager: interstitial load failed Load Fail - No fill error code - 808"),
              2);
}

TEST_F(AdsManagerTest, RVAvailableAsksAtMostEveryTwoGameSecondsAndNeverWhilePaused) {
    // The start has already asked the SDK, so the queries are counted from here.
    const int before = Sdk().CallCount("IsRewardedVideoAvailable");
    auto asks = [&] { return Sdk().CallCount("IsRewardedVideoAvailable") - before; };
    bool available = true;
    for (int frame = 0; frame < 300; ++frame) {
        // Once false, the && would stop asking for good; the check after the loop shows that this
        // did not happen and the manager was asked in all 300 frames.
        available = available && manager->RVAvailable();
        Step();
    }
    EXPECT_TRUE(available);
    // 300 frames are 5 s, which leaves room for queries at about 0, 2 and 4 s.
    EXPECT_EQ(asks(), 3) << "5 s of game time";

    TimeManager::Instance()->SetTimeScale("test", 0.0f);
    for (int frame = 0; frame < 300; ++frame) {
        manager->RVAvailable();
        Step();
    }
    // Another 5 s of real time bring no query, as the interval is measured in game time.
    EXPECT_EQ(asks(), 3) << "game time stands at time scale 0";
    TimeManager::Instance()->SetTimeScale("test", 1.0f);

    // The SDK's report counts at once; the network only at the next query.
    Sdk().SetRewardedFill(false);
    Step();
    // Changed by the SDK's event without a query, as the unchanged count of queries confirms
    // further down.
    EXPECT_FALSE(manager->rvAvailable);
    EXPECT_FALSE(manager->RVAvailable());
    Sdk().SetRewardedFill(true);
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    Step();
    EXPECT_TRUE(manager->RVAvailable()) << "the cached answer";
    // 130 frames are about 2.2 s, past the two-second interval, so the next call really asks and
    // notices the missing network.
    Step(130);
    EXPECT_FALSE(manager->RVAvailable());
    // Of the calls since the pause only the last reached the SDK; the two before it were answered
    // from the cached value.
    EXPECT_EQ(asks(), 4);
}

TEST_F(AdsManagerTest, AnalyticsCarryTheRunCountersAndTheSavedCountsBecomeUserProperties) {
    // The saved count goes on from 4 to 5 and 6 in the user properties, while the run counters in
    // the events begin at 1. The two must not be mixed up.
    Save().rewardedVideosCount.SetValue(4);
    const std::pair<AdScreen, ShowOutcome> videos[] = {
        {AdScreen::GETX2_WIN, ShowOutcome::Watched},
        {AdScreen::LOSE_3X, ShowOutcome::Skipped},
        {AdScreen::WEEKEND_OFFER, ShowOutcome::Watched},
    };
    for (const auto& [screen, outcome] : videos) {
        Sdk().settings.showOutcome = outcome;
        Outcomes o;
        manager->ShowRewardedVideo(o.Success(), o.Failure(), screen);
        ASSERT_TRUE(StepUntilAnswered(o));
    }
    MakeInterstitialDue();
    Outcomes o;
    manager->ShowInterstitial(o.Success(), o.Failure(), InterstitialScreen::RESULT_WIN);
    ASSERT_TRUE(StepUntilAnswered(o));

    const std::vector<std::pair<std::string, std::map<std::string, std::string>>> expected = {
        {"Rewardable_video_appear", {{"video_ad_count", "1"}, {"screen_name", "getx2_win"}}},
        {"Rewardable_video_shown", {{"video_ad_count", "1"}, {"screen_name", "getx2_win"}}},
        {"Rewardable_video_appear", {{"video_ad_count", "2"}, {"screen_name", "getx3_lose"}}},
        {"Rewardable_video_appear", {{"video_ad_count", "2"}, {"screen_name", "weekend_offer"}}},
        {"Rewardable_video_shown", {{"video_ad_count", "2"}, {"screen_name", "weekend_offer"}}},
        {"Interstitial_video_appear", {{"inter_ad_count", "1"}, {"screen_name", "result_win"}}},
        {"Interstitial_video_shown", {{"inter_ad_count", "1"}, {"screen_name", "result_win"}}},
    };
    const auto events = AdEvents();
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].first, expected[i].first);
        // Compares just the listed keys, as the events carry more. A missing key makes at() throw,
        // which fails the test.
        for (const auto& [key, value] : expected[i].second) EXPECT_EQ(events[i].second.at(key), value) << key;
        EXPECT_EQ(events[i].second.count("session_count"), 1u) << "the route's common parameters";
    }
    EXPECT_EQ(product.properties,
              (std::vector<std::pair<std::string, int>>{
                  {"Rewardable_count", 5}, {"Rewardable_count", 6}, {"Interstitial_count", 1}}));
    // Holds the number the next ad will carry: two watched videos leave 3, one interstitial leaves
    // 2.
    EXPECT_EQ(manager->videoShownCount, 3);
    EXPECT_EQ(manager->interShownCount, 2);
    EXPECT_EQ(manager->boostersShownCount, 1) << "the booster screen's own";
}

TEST_F(AdsManagerTest, EveryPlacementHasItsScreenNameAndSdkPlacement) {
    // Walks the registered values, so a placement added without a name or an SDK placement fails
    // here with its own name in the message.
    for (const auto& entry : engine::EnumValues<AdScreen>()) {
        EXPECT_FALSE(manager->GetScreenName(entry.value).empty()) << entry.name;
        EXPECT_FALSE(manager->GetRVPlacement(entry.value).empty()) << entry.name;
    }
    for (const auto& entry : engine::EnumValues<InterstitialScreen>())
        EXPECT_FALSE(manager->GetInterstitialScreenName(entry.value).empty()) << entry.name;
    const std::tuple<AdScreen, const char*, const char*> samples[] = {
        {AdScreen::DEFAULT, "DefaultScreen", "DefaultRewardedVideo"},
        {AdScreen::REVIVE, "revive", "RV_LEVEL_FAILED"},
        {AdScreen::ABILITY_SLOT_2, "ability_slot2", "RV_UNLOCKABILITY"},
        {AdScreen::ATTACK_SPEED_UPGRADE, "no_cash_talent_speed", "RV_ATTACKSPEED_UPGRADE"},
        {AdScreen::ACCELERATION_100, "get_super-power", "Acceleration"},
        {AdScreen::LAB_GEM, "lab_gem", "GetCrystals1"},
        {AdScreen::ABILITY_MENU, "ability_menu", "RV_Ability_Store"},
        {AdScreen::WEEKEND_OFFER, "weekend_offer", "HeroWeekend_RV"},
    };
    for (const auto& [screen, name, placement] : samples) {
        EXPECT_EQ(manager->GetScreenName(screen), name);
        EXPECT_EQ(manager->GetRVPlacement(screen), placement);
    }
    EXPECT_EQ(manager->GetInterstitialScreenName(InterstitialScreen::DEFAULT), "DefaultInterstitialScreen");
    EXPECT_EQ(manager->GetInterstitialScreenName(InterstitialScreen::SUPER_POWER_MENU), "super_power_menu");
    // An unknown value gives an empty name and does not throw.
    EXPECT_EQ(manager->GetScreenName(static_cast<AdScreen>(16)), "");
}

TEST_F(AdsManagerTest, ApplicationPauseIsPassedToTheSdkAndBannerEventsOnlyLog) {
    app->SendPause(true);
    app->SendPause(false);
    std::vector<std::string> pauses;
    for (const platform::AdSdkCall& call : Sdk().calls())
        if (call.name == "OnApplicationPause") pauses.push_back(call.argument);
    // Both directions are handed on in order, with the flag as the text "True" or "False".
    EXPECT_EQ(pauses, (std::vector<std::string>{"True", "False"}));
    EXPECT_TRUE(engine::Log::Contains("AdsManager: OnApplicationPause - True"));

    // The manager takes no state from banner events, so a failed banner must not make it look as
    // if an ad were on screen.
    Sdk().BannerLoadFailed.Invoke({7, "no banner"});
    Sdk().BannerLeftApplication.Invoke();
    EXPECT_TRUE(engine::Log::Contains("AdsManager: banner load failed - no banner, error code - 7"));
    EXPECT_TRUE(engine::Log::Contains("AdsManager: banner left"));
    EXPECT_FALSE(manager->IsShowingAd());
}

// The game's own start: the first scene holds the manager, the publisher SDK starts the ad SDK.
class AdsManagerStartUpTest : public GameFixture {};

TEST_F(AdsManagerStartUpTest, TheFirstSceneSetsTheManagerUpAndThePublisherStartsTheAdSdk) {
    WriteStandardData();
    Boot::Options options;
    options.memoryPrefs = true;
    options.seed = 7;
    ASSERT_TRUE(Boot::Start(options));
    // Up to 600 frames, which is 10 s at 60 per second, for the way from the first scene to the
    // menu.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Menu"; }, 600));
    // The manager comes before the publisher SDK, so it is there when the ad SDK starts and can
    // take in the first availability and ready reports.
    const std::vector<std::string> order = {"AdsManager: initialize", "PublisherSdk: initializing",
                                            "AdsManager: rv availability changed - True",
                                            "AdsManager: interstitial ready"};
    int at = 0;
    for (const std::string& line : order) {
        at = LineOf(line, at);
        ASSERT_GE(at, 0) << line;
    }
    // The first scene gives way to the menu, yet the manager is set up once, because its object is
    // kept across the load.
    EXPECT_EQ(engine::Log::Count("AdsManager: initialize"), 1);
    EXPECT_EQ(platform::AdSdk::Instance().CallCount("Start"), 1);
    EXPECT_EQ(platform::AdSdk::Instance().calls().front().name, "LoadInterstitial")
        << "asked before the start";
    AdsManager* manager = AdsManager::Instance();
    EXPECT_TRUE(manager->rvAvailable);
    EXPECT_EQ(manager->gameObject()->scene(), engine::SceneManager::KeptScene()) << "kept across loads";
}

}  // namespace
