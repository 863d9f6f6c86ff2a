#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace platform {

// What the SDK passes with a failure: its own code and text, never meant to be parsed.
struct AdError {
    int code = 0;
    std::string description;
};

// How the stand-in answers, set by tests and the debug console ("Ad SDK"). Changes apply to the
// next load or show; a change of rewardedFill once the SDK has started goes through
// AdSdk::SetRewardedFill, which reports it.
struct AdSdkSettings {
    // What one show does, for either ad kind. An interstitial has no reward: every outcome that
    // is watched or skipped opens and closes it, and the close is its success.
    enum class ShowOutcome : int {
        Watched = 0,             // opened, started, rewarded, ended, closed
        RewardInCloseFrame = 1,  // opened, started; then ended, closed and rewarded, in one frame
        RewardAfterClose = 2,    // opened, started; ended, closed; rewarded one frame later
        Skipped = 3,             // opened, started; closed without a reward
        ShowFailed = 4,          // the show fails with showErrorCode
        NoAnswer = 5,            // nothing at all: the ad never opens
    };
    enum class InterstitialFill : int {
        Fills = 0,
        LoadFails = 1,  // every load fails with loadErrorCode
    };

    // A rewarded video is available once the SDK has started.
    bool rewardedFill = true;
    InterstitialFill interstitialFill = InterstitialFill::Fills;
    int loadErrorCode = 509;
    ShowOutcome showOutcome = ShowOutcome::Watched;
    int showErrorCode = 1022;
    // Unscaled seconds an opened ad stays on screen before it ends; 0 still ends it a frame after
    // it opened. The window sets 3; tests and headless runs keep 0.
    double adLength = 0;
};

// One call the game made, in order.
struct AdSdkCall {
    // "Start", "LoadInterstitial", "IsInterstitialReady", "ShowInterstitial",
    // "IsRewardedVideoAvailable", "ShowRewardedVideo", "OnApplicationPause".
    std::string name;
    // The placement of a show, "True"/"False" for a pause; empty otherwise.
    std::string argument;
    int64_t frame = 0;
};

// The ad a player would see now, for the front end's full-screen panel.
struct AdOnScreen {
    enum class Kind : int { RewardedVideo = 0, Interstitial = 1 };
    Kind kind = Kind::RewardedVideo;
    std::string placement;
    double secondsLeft = 0;
};

// The ad mediation SDK stand-in. The publisher SDK starts it; loads asked for earlier are served
// once it has started. Every event reaches the game through the engine's callback queue, on the
// main thread in phase 4 of a later frame than the call that caused it. One per application,
// persistent across scene loads: reach it with Instance().
class AdSdk {
public:
    AdSdk();

    static AdSdk& Instance();

    AdSdkSettings settings;

    // Rewarded video.
    engine::Event<> RewardedVideoOpened;
    engine::Event<> RewardedVideoStarted;
    // The placement's name.
    engine::Event<std::string> RewardedVideoRewarded;
    engine::Event<> RewardedVideoEnded;
    engine::Event<> RewardedVideoClosed;
    engine::Event<AdError> RewardedVideoShowFailed;
    engine::Event<bool> RewardedVideoAvailabilityChanged;
    // Interstitial.
    engine::Event<> InterstitialReady;
    engine::Event<AdError> InterstitialLoadFailed;
    engine::Event<> InterstitialShowSucceeded;
    engine::Event<AdError> InterstitialShowFailed;
    engine::Event<> InterstitialClicked;
    engine::Event<> InterstitialOpened;
    engine::Event<> InterstitialClosed;
    // Banner: the stand-in never shows one, so these are raised only by tests.
    engine::Event<> BannerLoaded;
    engine::Event<AdError> BannerLoadFailed;
    engine::Event<> BannerClicked;
    engine::Event<> BannerScreenPresented;
    engine::Event<> BannerScreenDismissed;
    engine::Event<> BannerLeftApplication;

    // Starts the SDK once; a second call does nothing. From the next frame on, a rewarded video
    // is reported available (with rewardedFill) and a load asked for earlier is served.
    void Start();
    bool IsStarted() const { return started_; }

    // Asks for an interstitial; it is ready, or has failed to load, in a later frame. A load
    // while one is loading or ready does nothing more.
    void LoadInterstitial();
    bool IsInterstitialReady();
    // Uses up the ready interstitial. Without one the show fails in a later frame.
    void ShowInterstitial(const std::string& placement);
    // Started, with rewardedFill.
    bool IsRewardedVideoAvailable();
    // Changes rewardedFill; once started, the change is reported in a later frame.
    void SetRewardedFill(bool fill);
    // Without an available video the show fails in a later frame.
    void ShowRewardedVideo(const std::string& placement);
    void OnApplicationPause(bool paused);

    const std::vector<AdSdkCall>& calls() const { return calls_; }
    // How many calls of that name were made.
    int CallCount(const std::string& name) const;
    // The opened ad that has not closed yet; none while a show waits to open or after it ended.
    std::optional<AdOnScreen> OnScreen() const;

private:
    enum class Stage { Idle, WaitingToOpen, Open, LateReward };
    struct Show {
        AdOnScreen::Kind kind = AdOnScreen::Kind::RewardedVideo;
        std::string placement;
        AdSdkSettings::ShowOutcome outcome = AdSdkSettings::ShowOutcome::Watched;
        int errorCode = 0;
        // A show asked for without an ad to show fails whatever the outcome setting says.
        bool noFill = false;
        Stage stage = Stage::Idle;
        double endsAt = 0;  // unscaled time
    };

    void Record(const std::string& name, const std::string& argument = "");
    void QueueAvailability();
    void QueueLoad();
    void BeginShow(AdOnScreen::Kind kind, const std::string& placement, bool noFill);
    // The steps of one show, each queued by the one before; a newer show makes them stale.
    void OpenStep(uint64_t show);
    void EndStep(uint64_t show);
    void LateRewardStep(uint64_t show);

    std::vector<AdSdkCall> calls_;
    bool started_ = false;
    // The availability last reported; none before the first report.
    std::optional<bool> reportedAvailability_;
    bool loading_ = false;
    bool interstitialReady_ = false;
    Show show_;
    uint64_t shows_ = 0;
};

}  // namespace platform
