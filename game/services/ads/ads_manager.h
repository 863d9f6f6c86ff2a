#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/core/utility/singleton.h"
#include "game/services/ads/ad_result.h"
#include "game/services/ads/ad_screen.h"
#include "game/services/ads/interstitial_screen.h"
#include "platform/ads/ad_sdk.h"

namespace Orvik::Ads {

// The one gate for rewarded videos and interstitials, kept across scene loads. A caller names a
// placement and passes a success and a failure callback (either may be empty); the manager checks
// what must hold, pauses game time (its own time-scale request) and silences the sound while the
// ad is on screen, and turns the ad SDK's events into exactly one outcome per request. It keeps
// the interstitial cooldown's timestamp and the ad counters in the save and reports every ad to
// analytics. The SDK is started by the publisher SDK, never here.
//
// One request at a time: a request while an ad is on screen is refused with NO_VIDEO before its
// callbacks are stored, so an ad's outcome always reaches the caller that asked for it. An SDK
// that never opens the ad is given showTimeout real seconds, after which the request ends as a
// failed show. Any failed show reports UNIDENTIFIED, whatever the SDK's code.
//
// In the editor, or with hasAds off, ads are simulated: one real second at time scale 0, then
// success, with no SDK, internet or rewarded availability asked.
class AdsManager : public Singleton<AdsManager> {
public:
    // The SDK placement of every interstitial.
    static constexpr const char* InterstitialPlacement = "DefaultInterstitial";
    // Banners are never shown.
    static constexpr const char* BannerPlacement = "Default";
    // Real seconds a simulated ad lasts.
    static constexpr double kSimulatedSeconds = 1.0;
    // Game seconds between two availability queries of RVAvailable.
    static constexpr double kAvailabilityInterval = 2.0;

    AdsManager();
    ~AdsManager() override;

    void Reflect(engine::Fields& f) {
        f("hasAds", hasAds);
        f("showTimeout", showTimeout);
    }

    // Off: ads are simulated, as in the editor (the cheat options switch it).
    bool hasAds = true;
    // Real seconds an SDK may take to open a shown ad.
    float showTimeout = 10.0f;

    // The SDK has reported the reward of the current rewarded video.
    bool videoWatchedTillEnd = false;
    // Counted in this run (not saved), sent as "video_ad_count" and "inter_ad_count".
    int videoShownCount = 1;
    int interShownCount = 1;
    // The booster screen's own count ("boosters_ad_count"); the manager never changes it.
    int boostersShownCount = 1;
    std::string currentScreenName;
    std::string currentInterstitialScreenName;
    // The callbacks of the request under way; emptied when its outcome is reported.
    std::function<void()> onSuccess;
    std::function<void(AdResult)> onFail;
    // Raised when a rewarded video opens (the simulated one when it starts).
    engine::Event<> rvStarted;
    // The SDK's last availability report.
    bool rvAvailable = true;
    // The last answer of the throttled query, and the game time it was asked.
    bool rvAvailableCache = false;
    double lastAvailableTime = -10000;
    // The last "now" of the interstitial cooldown, in Unix seconds.
    int64_t currentTimestamp = 0;
    std::map<AdScreen, std::string> screenNames;
    std::map<AdScreen, std::string> rvPlacements;
    std::map<InterstitialScreen, std::string> interstitialScreenNames;

    void ShowRewardedVideo(std::function<void()> onSuccess, std::function<void(AdResult)> onFail,
                           AdScreen screen);
    void ShowInterstitial(std::function<void()> onSuccess, std::function<void(AdResult)> onFail,
                          InterstitialScreen screen);

    // Whether a rewarded video can be offered now. Polled every frame by video buttons, so the SDK
    // and the network are asked at most once per kAvailabilityInterval of game time (never while
    // the game stands at time scale 0).
    bool RVAvailable();
    // The cooldown since the last timestamp has passed and the level gate is open (no-ads is not
    // part of it). Sets currentTimestamp.
    bool IsInterstitialAvailable();
    // Outside the editor with hasAds on.
    bool IsPlatformWithVideo() const;
    // True from an accepted request until its outcome is reported.
    bool IsShowingAd() const { return request_ != Request::None; }

    // Empty for a number the tables do not name.
    std::string GetScreenName(AdScreen screen) const;
    std::string GetRVPlacement(AdScreen screen) const;
    std::string GetInterstitialScreenName(InterstitialScreen screen) const;

    // Restarts the interstitial cooldown: now into currentTimestamp and the save.
    void SaveTimestamp();

    // Analytics, through both routes.
    void LogRVAppear();
    // Also counts the video: the run's count, the saved count and the "Rewardable_count" property.
    void LogRVShown();
    void LogInterAppear();
    void LogInterShown();

    // The SDK's events.
    void RVError(const platform::AdError& error);
    void RVClosed();
    void RVRewarded(const std::string& placement);
    void RVEnded();
    void RVStarted();
    void RVAvailabilityChanged(bool available);
    void RVOpened();
    void InterstitialReady();
    void InterstitialLoadFailed(const platform::AdError& error);
    void InterstitialShowSucceeded();
    void InterstitialShowFailed(const platform::AdError& error);
    void InterstitialClicked();
    void InterstitialOpened();
    void InterstitialClosed();
    void BannerLoaded();
    void BannerScreenDismissed();
    void BannerLoadFailed(const platform::AdError& error);
    void BannerScreenPresented();
    void BannerClicked();
    void BannerLeftApplication();

    void Setup() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    enum class Request { None, Rewarded, Interstitial };

    void OnAwake() override;
    // Stores the callbacks of an accepted request.
    void Accept(std::function<void()> success, std::function<void(AdResult)> fail);
    // The ad is on its way to the screen (or simulated): no other request until its outcome.
    void Begin(Request kind, bool simulated);
    // Ends the request under way; the callbacks it held are handed back to report its outcome.
    std::pair<std::function<void()>, std::function<void(AdResult)>> End();
    // Reports a failure of the stored request (which need not have begun).
    void Fail(AdResult result);
    void Succeed(std::function<void()> success);
    // A real rewarded video mutes everything; interstitials and simulated ads lower the music.
    enum class Silence { None, Everything, Music };
    // Game time stops and the sound goes as `how` says.
    void Pause(Silence how);
    // Game time runs again and the sound comes back, undoing whatever Pause did. Always the whole
    // mute: the player's own switches are the playlist and bus mutes, which an ad leaves alone.
    void Restore();
    // A request that has not reached the SDK's outcome yet: the event belongs to it.
    bool AwaitsSdk(Request kind) const { return request_ == kind && !simulated_ && !closing_; }

    engine::Routine SimulatedVideo(int id);
    engine::Routine SimulatedInterstitial(int id);
    engine::Routine RewardedOutcomeAtEndOfFrame(int id);
    engine::Routine ShowTimeout(int id);

    Request request_ = Request::None;
    bool simulated_ = false;
    bool opened_ = false;
    Silence silenced_ = Silence::None;
    // A rewarded video has closed; its outcome comes at the end of the frame.
    bool closing_ = false;
    // Counts requests, so a routine of an ended one does nothing.
    int requestId_ = 0;
    engine::RoutineHandle timeout_;
    bool duplicate_ = false;
    std::vector<engine::Subscription> sdkEvents_;
};

}  // namespace Orvik::Ads

// Compiled once, in ads_manager.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::Ads::AdsManager>;
