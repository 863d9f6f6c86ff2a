/*
 * Plays the part of an ad SDK with no real ads: the game's calls are recorded and change a little
 * state at once, while their events wait in closures on the engine's callback queue. A show moves
 * through show_.stage, from BeginShow to OpenStep, then EndStep and, for a late reward,
 * LateRewardStep. Each queued step carries its show's number and does nothing if shows_ has moved
 * on or the stage is not the one it expects. Loads and availability keep their own flags, so they
 * run independently of a show. Nothing is loaded or reported available until Start, which picks up
 * a load asked for earlier.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/callback_queue.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "platform/ads/ad_sdk_options.h"

namespace platform {
namespace {

using ShowOutcome = AdSdkSettings::ShowOutcome;

constexpr const char* kSource = "AdSdk";

// Codes and texts of the kind the real SDK sends when it has nothing to show.
constexpr int kNoFillCode = 509;
constexpr const char* kNoFillText = "Show Fail - No ads to show";
constexpr const char* kShowFailText = "Show Fail - the ad could not be shown";
constexpr const char* kLoadFailText = "Load Fail - No fill";

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Register only hands closures to the console; they look this service up when they run.
AdSdk::AdSdk() {
    AdSdkOptions::Register();
}

AdSdk& AdSdk::Instance() {
    return engine::Application::Service<AdSdk>();
}

void AdSdk::Record(const std::string& name, const std::string& argument) {
    calls_.push_back({name, argument, engine::Time::frameCount()});
}

int AdSdk::CallCount(const std::string& name) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const AdSdkCall& c) { return c.name == name; }));
}

void AdSdk::Start() {
    if (started_) return;
    // Recorded after the check above, so CallCount("Start") stays at 1 however often Start is
    // called.
    Record("Start");
    started_ = true;
    engine::Log::Info("AdSdk: started");
    QueueAvailability();
    // A load asked for before the start is served now.
    if (loading_) QueueLoad();
}

void AdSdk::SetRewardedFill(bool fill) {
    settings.rewardedFill = fill;
    // Nothing is queued before the start, because Start queues the first report and that reads the
    // value current at delivery.
    if (started_) QueueAvailability();
}

// Reports the fill as it stands at delivery, and only when it differs from the last report.
void AdSdk::QueueAvailability() {
    engine::CallbackQueue::Queue(kSource, [this] {
        // The optional is empty before the first report and so differs from either value, which
        // means even false is reported once. After true was reported, a switch to false and back
        // before the queue runs leaves both closures reading true, and nothing is raised.
        if (reportedAvailability_ == settings.rewardedFill) return;
        reportedAvailability_ = settings.rewardedFill;
        RewardedVideoAvailabilityChanged.Invoke(settings.rewardedFill);
    });
}

void AdSdk::LoadInterstitial() {
    Record("LoadInterstitial");
    // A load that is ignored here has still been recorded.
    if (loading_ || interstitialReady_) return;
    loading_ = true;
    // Before the start, loading_ alone remembers the request. Repeated loads return above, so
    // Start queues a single answer for them.
    if (started_) QueueLoad();
}

void AdSdk::QueueLoad() {
    engine::CallbackQueue::Queue(kSource, [this] {
        // Cleared before the events, so a handler of the failure can ask for another load at once
        // instead of being turned away by the loading_ check.
        loading_ = false;
        if (settings.interstitialFill == AdSdkSettings::InterstitialFill::Fills) {
            interstitialReady_ = true;
            InterstitialReady.Invoke();
        } else {
            InterstitialLoadFailed.Invoke(AdError{settings.loadErrorCode, kLoadFailText});
        }
    });
}

bool AdSdk::IsInterstitialReady() {
    Record("IsInterstitialReady");
    return interstitialReady_;
}

void AdSdk::ShowInterstitial(const std::string& placement) {
    Record("ShowInterstitial", placement);
    // Read before the flag is cleared. The ready ad is used up even when the show then fails, so
    // the next show needs a new load.
    const bool noFill = !interstitialReady_;
    interstitialReady_ = false;
    BeginShow(AdOnScreen::Kind::Interstitial, placement, noFill);
}

bool AdSdk::IsRewardedVideoAvailable() {
    Record("IsRewardedVideoAvailable");
    return started_ && settings.rewardedFill;
}

void AdSdk::ShowRewardedVideo(const std::string& placement) {
    Record("ShowRewardedVideo", placement);
    // Availability is judged at the call; a fill that changes before OpenStep runs does not alter
    // this show.
    BeginShow(AdOnScreen::Kind::RewardedVideo, placement, !(started_ && settings.rewardedFill));
}

void AdSdk::OnApplicationPause(bool paused) {
    Record("OnApplicationPause", Flag(paused));
}

// Copies the outcome and error code, so changing those settings during a show affects only the
// next one. The ad's length is read later, when the ad opens.
void AdSdk::BeginShow(AdOnScreen::Kind kind, const std::string& placement, bool noFill) {
    // A show replaces one that never answered, as a real SDK drops a stuck presentation.
    show_ = Show{};
    show_.kind = kind;
    show_.placement = placement;
    show_.outcome = settings.showOutcome;
    show_.errorCode = settings.showErrorCode;
    show_.noFill = noFill;
    show_.stage = Stage::WaitingToOpen;
    // If show 2 begins while a step of show 1 is still queued, that step compares its id 1 with
    // shows_ at 2 and returns.
    const uint64_t id = ++shows_;
    engine::CallbackQueue::Queue(kSource, [this, id] { OpenStep(id); });
    engine::Log::Info(std::string("AdSdk: show ") +
                      (kind == AdOnScreen::Kind::RewardedVideo ? "rewarded video " : "interstitial ") +
                      placement);
}

std::optional<AdOnScreen> AdSdk::OnScreen() const {
    if (show_.stage != Stage::Open) return std::nullopt;
    AdOnScreen shown;
    shown.kind = show_.kind;
    shown.placement = show_.placement;
    // The clock can pass endsAt before EndStep runs: with endsAt at 13.0 and the time at 13.2 this
    // gives 0, not -0.2.
    shown.secondsLeft = std::max(0.0, show_.endsAt - engine::Time::unscaledTime());
    return shown;
}

// Each step settles the stage before it raises anything: a handler may show the next ad at once.
void AdSdk::OpenStep(uint64_t id) {
    if (id != shows_ || show_.stage != Stage::WaitingToOpen) return;
    const bool rewarded = show_.kind == AdOnScreen::Kind::RewardedVideo;
    // A missing ad is tested first, so its code and text win over those of a ShowFailed outcome.
    if (show_.noFill || show_.outcome == ShowOutcome::ShowFailed) {
        const AdError error =
            show_.noFill ? AdError{kNoFillCode, kNoFillText} : AdError{show_.errorCode, kShowFailText};
        show_.stage = Stage::Idle;
        if (rewarded)
            RewardedVideoShowFailed.Invoke(error);
        else
            InterstitialShowFailed.Invoke(error);
        return;
    }
    // The stage stays WaitingToOpen, so OnScreen reports nothing and no event follows until
    // another show replaces this one.
    if (show_.outcome == ShowOutcome::NoAnswer) return;
    show_.stage = Stage::Open;
    // Opened at 10.0 with a length of 3, the ad ends at 13.0.
    show_.endsAt = engine::Time::unscaledTime() + settings.adLength;
    // Queued before the events are raised, so if a handler begins another show this end step is
    // already outdated when it runs.
    engine::CallbackQueue::QueueAfter(settings.adLength, kSource, [this, id] { EndStep(id); });
    if (rewarded) {
        RewardedVideoOpened.Invoke();
        RewardedVideoStarted.Invoke();
    } else {
        InterstitialOpened.Invoke();
        InterstitialShowSucceeded.Invoke();
    }
}

void AdSdk::EndStep(uint64_t id) {
    if (id != shows_ || show_.stage != Stage::Open) return;
    // Copied because a handler called below may begin another show, which overwrites
    // show_.placement before the reward is raised.
    const std::string placement = show_.placement;
    show_.stage = Stage::Idle;
    if (show_.kind == AdOnScreen::Kind::Interstitial) {
        InterstitialClosed.Invoke();
        return;
    }
    switch (show_.outcome) {
        case ShowOutcome::RewardInCloseFrame:
            RewardedVideoEnded.Invoke();
            RewardedVideoClosed.Invoke();
            RewardedVideoRewarded.Invoke(placement);
            break;
        case ShowOutcome::RewardAfterClose:
            // A stage of its own: OnScreen is empty from here on, while show_ keeps the placement
            // for LateRewardStep.
            show_.stage = Stage::LateReward;
            engine::CallbackQueue::Queue(kSource, [this, id] { LateRewardStep(id); });
            RewardedVideoEnded.Invoke();
            RewardedVideoClosed.Invoke();
            break;
        case ShowOutcome::Skipped:
            RewardedVideoClosed.Invoke();
            break;
        // Watched ends here. ShowFailed and NoAnswer never reach this switch, since OpenStep
        // returns before opening the ad.
        default:
            RewardedVideoRewarded.Invoke(placement);
            RewardedVideoEnded.Invoke();
            RewardedVideoClosed.Invoke();
            break;
    }
}

// The reward of a video that has closed already.
void AdSdk::LateRewardStep(uint64_t id) {
    if (id != shows_ || show_.stage != Stage::LateReward) return;
    show_.stage = Stage::Idle;
    RewardedVideoRewarded.Invoke(show_.placement);
}

}  // namespace platform
