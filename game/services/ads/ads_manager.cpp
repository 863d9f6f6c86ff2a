/*
 * Shows rewarded videos and interstitials through the ad SDK and tells the caller how each ended.
 * A Show call checks the request, keeps the two callbacks with Accept, and marks the request with
 * Begin; SDK events, a simulated run or ShowTimeout then finish it. A begun request ends in one
 * order: End clears it and hands back the callbacks, Restore brings back time and sound, and the
 * callback runs last. requestId_ changes at both Begin and End, so a waiting routine can see that
 * its request is over. Setup must run before SDK events can arrive.
 */
#include "game/services/ads/ads_manager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/core/utility/application_extension.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::Ads {
namespace {

struct RewardedEntry {
    AdScreen screen;
    const char* screenName;
    const char* placement;
};

// Several screens may share one placement, as SKIN_RESULT and SKIN_MENU share RV_GETSKIN; their
// screen names differ, so analytics can still tell them apart. ShowRewardedVideo refuses a screen
// that has no row here.
constexpr RewardedEntry kRewarded[] = {
    {AdScreen::DEFAULT, "DefaultScreen", "DefaultRewardedVideo"},
    {AdScreen::SKIN_RESULT, "skin_result", "RV_GETSKIN"},
    {AdScreen::REVIVE, "revive", "RV_LEVEL_FAILED"},
    {AdScreen::GETX2_WIN, "getx2_win", "RV_DOUBLE_COINS"},
    {AdScreen::SUPERPOWER, "super-power", "RV_UNLOCK_SUPERPOWER"},
    {AdScreen::SKIN_MENU, "skin_menu", "RV_GETSKIN"},
    {AdScreen::ABILITY_SLOT_1, "ability_slot1", "RV_UNLOCKABILITY"},
    {AdScreen::ABILITY_SLOT_2, "ability_slot2", "RV_UNLOCKABILITY"},
    {AdScreen::POWER_UPGRADE, "no_cash_talent_power", "RV_POWER_UPGRADE"},
    {AdScreen::HEALTH_UPGRADE, "no_cash_talent_health", "RV_HEALTH_UPGRADE"},
    {AdScreen::ATTACK_SPEED_UPGRADE, "no_cash_talent_speed", "RV_ATTACKSPEED_UPGRADE"},
    {AdScreen::ACCELERATION, "boost_super-power", "Acceleration"},
    {AdScreen::LOSE_3X, "getx3_lose", "Lose3X"},
    {AdScreen::BOOSTER, "boost_current_lvl", "Booster"},
    {AdScreen::ACCELERATION_100, "get_super-power", "Acceleration"},
    {AdScreen::LAB_GEM, "lab_gem", "GetCrystals1"},
    {AdScreen::ABILITY_MENU, "ability_menu", "RV_Ability_Store"},
    {AdScreen::WEEKEND_OFFER, "weekend_offer", "HeroWeekend_RV"},
};

struct InterstitialEntry {
    InterstitialScreen screen;
    const char* screenName;
};

// ShowInterstitial refuses a screen without a row. There is no placement column because all
// interstitials are shown under the single InterstitialPlacement.
constexpr InterstitialEntry kInterstitials[] = {
    {InterstitialScreen::DEFAULT, "DefaultInterstitialScreen"},
    {InterstitialScreen::MAIN_MENU, "main_menu"},
    {InterstitialScreen::SKIN_MENU, "skin_menu"},
    {InterstitialScreen::ABILITY_MENU, "ability_menu"},
    {InterstitialScreen::SUPER_POWER_MENU, "super_power_menu"},
    {InterstitialScreen::IN_GAME, "in_game"},
    {InterstitialScreen::RESULT_WIN, "result_win"},
    {InterstitialScreen::RESULT_LOSE, "result_lose"},
    {InterstitialScreen::ABILITY_MACHINE, "ability_machine"},
};

bool Online() {
    return ApplicationExtension::internetReachability() != engine::NetworkReachability::NotReachable;
}

platform::AdSdk& Sdk() {
    return platform::AdSdk::Instance();
}

Orvik::Analytics::AnalyticsAggregator& Analytics() {
    return *Orvik::Analytics::AnalyticsAggregator::Instance();
}

// A caller's callback that throws must not keep the manager from settling its own state.
void RunFail(const std::function<void(AdResult)>& fail, AdResult result) {
    // A caller may pass no callback; calling an empty std::function would throw.
    if (fail) engine::Guard("AdsManager", [&] { fail(result); });
}

// Gives the log a plain number even for a value that matches no named enumerator.
template <class Enum>
int Number(Enum value) {
    return static_cast<int>(value);
}

}  // namespace

// The maps are filled at construction, so the name lookups work before Setup has run.
AdsManager::AdsManager() {
    for (const RewardedEntry& entry : kRewarded) {
        screenNames[entry.screen] = entry.screenName;
        rvPlacements[entry.screen] = entry.placement;
    }
    for (const InterstitialEntry& entry : kInterstitials)
        interstitialScreenNames[entry.screen] = entry.screenName;
}

AdsManager::~AdsManager() = default;

void AdsManager::OnAwake() {
    // The first manager stays and a later one removes itself. duplicate_ keeps the later one from
    // passing application pauses on to the SDK as well.
    if (Instance() == this) return;
    duplicate_ = true;
    engine::Log::Info("AdsManager: one is running already, this one goes");
    engine::Destroy(gameObject());
}

void AdsManager::Setup() {
    engine::Log::Info("AdsManager: initialize");
    platform::AdSdk& sdk = Sdk();
    // The handlers capture this, so the subscriptions are kept in sdkEvents_ and OnDestroy drops
    // them with the object.
    auto& e = sdkEvents_;
    e.push_back(sdk.RewardedVideoShowFailed.Subscribe([this](platform::AdError err) { RVError(err); }));
    e.push_back(sdk.RewardedVideoClosed.Subscribe([this] { RVClosed(); }));
    e.push_back(
        sdk.RewardedVideoRewarded.Subscribe([this](std::string placement) { RVRewarded(placement); }));
    e.push_back(sdk.RewardedVideoEnded.Subscribe([this] { RVEnded(); }));
    e.push_back(sdk.RewardedVideoStarted.Subscribe([this] { RVStarted(); }));
    e.push_back(
        sdk.RewardedVideoAvailabilityChanged.Subscribe([this](bool value) { RVAvailabilityChanged(value); }));
    e.push_back(sdk.RewardedVideoOpened.Subscribe([this] { RVOpened(); }));
    e.push_back(sdk.InterstitialReady.Subscribe([this] { InterstitialReady(); }));
    e.push_back(
        sdk.InterstitialLoadFailed.Subscribe([this](platform::AdError err) { InterstitialLoadFailed(err); }));
    e.push_back(sdk.InterstitialShowSucceeded.Subscribe([this] { InterstitialShowSucceeded(); }));
    e.push_back(
        sdk.InterstitialShowFailed.Subscribe([this](platform::AdError err) { InterstitialShowFailed(err); }));
    e.push_back(sdk.InterstitialClicked.Subscribe([this] { InterstitialClicked(); }));
    e.push_back(sdk.InterstitialOpened.Subscribe([this] { InterstitialOpened(); }));
    e.push_back(sdk.InterstitialClosed.Subscribe([this] { InterstitialClosed(); }));
    e.push_back(sdk.BannerLoaded.Subscribe([this] { BannerLoaded(); }));
    e.push_back(sdk.BannerScreenDismissed.Subscribe([this] { BannerScreenDismissed(); }));
    e.push_back(sdk.BannerLoadFailed.Subscribe([this](platform::AdError err) { BannerLoadFailed(err); }));
    e.push_back(sdk.BannerScreenPresented.Subscribe([this] { BannerScreenPresented(); }));
    e.push_back(sdk.BannerClicked.Subscribe([this] { BannerClicked(); }));
    e.push_back(sdk.BannerLeftApplication.Subscribe([this] { BannerLeftApplication(); }));
    // Served once the publisher SDK has started the ad SDK.
    sdk.LoadInterstitial();
    // Keeps the manager through scene loads, and with it the request under way and its callbacks.
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    sdkEvents_.clear();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (duplicate_) return;
    engine::Log::Info(engine::Format("AdsManager: OnApplicationPause - {0}", paused));
    Sdk().OnApplicationPause(paused);
}

// --- tables ---

std::string AdsManager::GetScreenName(AdScreen screen) const {
    // An unknown screen gives an empty string, and find, unlike operator[], adds no entry for it.
    auto it = screenNames.find(screen);
    return it == screenNames.end() ? std::string() : it->second;
}

std::string AdsManager::GetRVPlacement(AdScreen screen) const {
    auto it = rvPlacements.find(screen);
    return it == rvPlacements.end() ? std::string() : it->second;
}

std::string AdsManager::GetInterstitialScreenName(InterstitialScreen screen) const {
    auto it = interstitialScreenNames.find(screen);
    return it == interstitialScreenNames.end() ? std::string() : it->second;
}

// False does not refuse an ad: both Show methods then run a timed simulation in place of the SDK.
bool AdsManager::IsPlatformWithVideo() const {
    return !engine::Application::isEditor && hasAds;
}

// --- the request under way ---

void AdsManager::Accept(std::function<void()> success, std::function<void(AdResult)> fail) {
    // Only stores the callbacks; the request does not count as begun until Begin. Every way out
    // after this point must go through End or Fail, or the callbacks stay behind.
    onSuccess = std::move(success);
    onFail = std::move(fail);
}

// The flags are cleared so that nothing noted for the previous ad applies to this one. The new id
// is what the routines started for this request compare with after their waits.
void AdsManager::Begin(Request kind, bool simulated) {
    request_ = kind;
    simulated_ = simulated;
    opened_ = false;
    closing_ = false;
    ++requestId_;
}

// The callbacks are moved out and the request is cleared before either can run, so a callback may
// ask for another ad without having its new callbacks overwritten. It is also used for requests
// that were accepted but never begun, where clearing the flags changes nothing.
std::pair<std::function<void()>, std::function<void(AdResult)>> AdsManager::End() {
    request_ = Request::None;
    simulated_ = opened_ = closing_ = false;
    ++requestId_;
    StopRoutine(timeout_);
    return {std::exchange(onSuccess, nullptr), std::exchange(onFail, nullptr)};
}

// Does not call Restore, so it suits only refusals made before Pause; a paused request is ended by
// End, Restore and RunFail in turn.
void AdsManager::Fail(AdResult result) {
    auto [success, fail] = End();
    RunFail(fail, result);
}

void AdsManager::Succeed(std::function<void()> success) {
    if (success) engine::Guard("AdsManager", success);
}

// Stops game time and silences either all sound or just the music. What was silenced is
// remembered, because the two are undone by different calls.
void AdsManager::Pause(Silence how) {
    TimeManager::Instance()->SetTimeScale(gameObject(), 0.0f);
    if (how == Silence::Everything) {
        engine::AudioManager::MuteEverything();
    } else if (how == Silence::Music) {
        engine::AudioManager::SetPlaylistMasterVolume(0.0f);
    }
    if (how != Silence::None) silenced_ = how;
}

// Undoes just the silence that Pause recorded. An interstitial that fails before it opens was
// never paused, so silenced_ is None and the sound is left alone.
void AdsManager::Restore() {
    TimeManager::Instance()->SetTimeScale(gameObject(), 1.0f);
    if (silenced_ == Silence::Everything) engine::AudioManager::UnmuteEverything();
    if (silenced_ == Silence::Music) engine::AudioManager::SetPlaylistMasterVolume(1.0f);
    silenced_ = Silence::None;
}

// --- rewarded video ---

void AdsManager::ShowRewardedVideo(std::function<void()> success, std::function<void(AdResult)> fail,
                                   AdScreen screen) {
    // This refusal and the next call the new caller's fail directly. Fail would run End, which
    // clears the ad on screen and takes away its callbacks.
    if (!rvPlacements.count(screen)) {
        engine::Log::Error(engine::Format("AdsManager: no rewarded placement {0}", Number(screen)));
        RunFail(fail, AdResult::NO_VIDEO);
        return;
    }
    if (IsShowingAd()) {
        engine::Log::Warning("AdsManager: an ad is on screen, the rewarded video at " +
                             GetScreenName(screen) + " is refused");
        RunFail(fail, AdResult::NO_VIDEO);
        return;
    }
    // Kept in a member because the analytics events are sent later, from SDK handlers that are not
    // told the screen.
    currentScreenName = GetScreenName(screen);
    Accept(std::move(success), std::move(fail));
    // A reward that came after an earlier video had ended must not pay for this one.
    videoWatchedTillEnd = false;
    const std::string placement = GetRVPlacement(screen);
    engine::Log::Info("AdsManager: rvPlacement - " + placement);

    // The simulation comes before the network and availability checks, so it also works offline.
    if (!IsPlatformWithVideo()) {
        Begin(Request::Rewarded, true);
        Pause(Silence::Music);
        engine::Log::Info("AdsManager: show editor");
        StartRoutine(SimulatedVideo(requestId_));
        return;
    }
    // Up to here the game has not been paused, so these refusals can use Fail without a Restore.
    if (!Online()) {
        Fail(AdResult::NO_INTERNET);
        return;
    }
    engine::Log::Info("AdsManager: ShowRewardedVideo - asking for RV availability");
    if (!Sdk().IsRewardedVideoAvailable()) {
        Fail(AdResult::NO_VIDEO);
        return;
    }
    // Begin comes before the SDK call because the handlers ignore events when no rewarded request
    // is under way. The game is paused already here, not when the video opens.
    Begin(Request::Rewarded, false);
    Pause(Silence::Everything);
    Sdk().ShowRewardedVideo(placement);
    engine::Log::Info("AdsManager: ShowRewardedVideo - asking to show RV");
    // Without a limit, an SDK that answers with no event would leave the game paused and silent.
    timeout_ = StartRoutine(ShowTimeout(requestId_));
}

// Stands in for a video watched to its end: it pays the reward, counts the video and stamps the
// time, and has no failing outcome.
engine::Routine AdsManager::SimulatedVideo(int id) {
    rvStarted.Invoke();
    LogRVAppear();
    // Pause has set the time scale to zero, so a wait in game time would never finish.
    co_await engine::SecondsRealtime(kSimulatedSeconds);
    // The request may have ended during the wait, and another may have begun; its callbacks must
    // not be taken here.
    if (id != requestId_) co_return;
    auto [success, fail] = End();
    Restore();
    LogRVShown();
    SaveTimestamp();
    Succeed(success);
}

void AdsManager::RVOpened() {
    engine::Log::Info("AdsManager: RV opened");
    // A repeated opened event is dropped, so the appearance is announced and logged once per
    // video.
    if (!AwaitsSdk(Request::Rewarded) || opened_) return;
    opened_ = true;
    // Once open, the video may run for any length; the limit covers only the wait for it to open.
    StopRoutine(timeout_);
    rvStarted.Invoke();
    LogRVAppear();
}

void AdsManager::RVRewarded(const std::string& /*placement*/) {
    engine::Log::Info("AdsManager: RV rewarded");
    // Only notes the reward; the success callback waits for the close. request_ stays Rewarded
    // until the end of the closing frame, which is why a reward just after the close is still
    // noted.
    if (request_ == Request::Rewarded && !simulated_) videoWatchedTillEnd = true;
}

void AdsManager::RVClosed() {
    engine::Log::Info("AdsManager: RV closed");
    if (!AwaitsSdk(Request::Rewarded)) return;
    // The outcome is not known yet, since the reward may follow the close. closing_ keeps
    // ShowTimeout from counting the video as failed in the meantime.
    closing_ = true;
    StopRoutine(timeout_);
    StartRoutine(RewardedOutcomeAtEndOfFrame(requestId_));
}

// A reward that arrives in the frame of the close, even after it, still counts.
engine::Routine AdsManager::RewardedOutcomeAtEndOfFrame(int id) {
    co_await engine::EndOfFrame();
    if (id != requestId_) co_return;
    // Read and cleared together, so one reward pays for one video.
    const bool watched = videoWatchedTillEnd;
    videoWatchedTillEnd = false;
    auto [success, fail] = End();
    Restore();
    // A video closed early is neither counted as shown nor stamped, so it does not put off the
    // next interstitial.
    if (!watched) {
        RunFail(fail, AdResult::USER_CANCELLED);
        co_return;
    }
    SaveTimestamp();
    LogRVShown();
    Succeed(success);
}

void AdsManager::RVError(const platform::AdError& error) {
    engine::Log::Info(
        engine::Format("AdsManager: error - {0} error code - {1}", error.description, error.code));
    if (!AwaitsSdk(Request::Rewarded)) return;
    // No reward is looked at here: a show error ends the request as failed at once, with nothing
    // counted or stamped.
    auto [success, fail] = End();
    Restore();
    RunFail(fail, AdResult::UNIDENTIFIED);
}

void AdsManager::RVStarted() {
    engine::Log::Info("AdsManager: RV started");
}

void AdsManager::RVEnded() {
    engine::Log::Info("AdsManager: RV ended");
}

void AdsManager::RVAvailabilityChanged(bool available) {
    engine::Log::Info(engine::Format("AdsManager: rv availability changed - {0}", available));
    rvAvailable = available;
}

bool AdsManager::RVAvailable() {
    const double now = engine::Time::time();
    // The SDK and the network are asked at most once per kAvailabilityInterval, so this can be
    // called often. The flag set by the SDK's event is read fresh: a loss it reports shows at
    // once, while a gain may wait for the next query.
    if (lastAvailableTime < now - kAvailabilityInterval) {
        engine::Log::Info("AdsManager: asking if rv available");
        rvAvailableCache = Sdk().IsRewardedVideoAvailable() && Online();
        lastAvailableTime = now;
    }
    return rvAvailableCache && rvAvailable;
}

// --- interstitial ---

void AdsManager::ShowInterstitial(std::function<void()> success, std::function<void(AdResult)> fail,
                                  InterstitialScreen screen) {
    // As with rewarded videos, these two refusals leave the ad on screen and its callbacks
    // untouched.
    if (!interstitialScreenNames.count(screen)) {
        engine::Log::Error(engine::Format("AdsManager: no interstitial screen {0}", Number(screen)));
        RunFail(fail, AdResult::NO_VIDEO);
        return;
    }
    if (IsShowingAd()) {
        engine::Log::Warning("AdsManager: an ad is on screen, the interstitial at " +
                             GetInterstitialScreenName(screen) + " is refused");
        RunFail(fail, AdResult::NO_VIDEO);
        return;
    }
    Accept(std::move(success), std::move(fail));
    Inventory& inventory = *Inventory::Instance();
    const auto& keys = inventory.purchaseKeys.Value();
    // Ownership counts from either source, the NoAds flag or the recorded purchase, so a save that
    // has just one of them still shows no interstitials.
    if (inventory.NoAds.Value() ||
        std::find(keys.begin(), keys.end(), Orvik::Data::PurchaseKey::NO_ADS) != keys.end()) {
        Fail(AdResult::UNIDENTIFIED);
        return;
    }
    // Checked before the simulation, so the cooldown and level gate apply in the editor too.
    if (!IsInterstitialAvailable()) {
        Fail(AdResult::INTER_COOLDOWN);
        return;
    }
    currentInterstitialScreenName = GetInterstitialScreenName(screen);

    if (!IsPlatformWithVideo()) {
        Begin(Request::Interstitial, true);
        // No opened event will come from a simulation, so the pause is made here.
        Pause(Silence::Music);
        engine::Log::Info("AdsManager: show editor interstitial");
        StartRoutine(SimulatedInterstitial(requestId_));
        return;
    }
    if (!Online()) {
        Fail(AdResult::NO_INTERNET);
        return;
    }
    engine::Log::Info("AdsManager: ShowInterstitial - asking for inter availability");
    // With nothing loaded this request fails, but the load it starts may serve a later one.
    if (!Sdk().IsInterstitialReady()) {
        engine::Log::Info("AdsManager: ShowInterstitial - load next interstitial");
        Sdk().LoadInterstitial();
        Fail(AdResult::NO_VIDEO);
        return;
    }
    engine::Log::Info("AdsManager: ShowInterstitial - asking to show inter");
    // The game keeps running after this; InterstitialOpened pauses it once the ad is really on
    // screen.
    Begin(Request::Interstitial, false);
    Sdk().ShowInterstitial(InterstitialPlacement);
    timeout_ = StartRoutine(ShowTimeout(requestId_));
}

engine::Routine AdsManager::SimulatedInterstitial(int id) {
    LogInterAppear();
    co_await engine::SecondsRealtime(kSimulatedSeconds);
    // Same check as for the simulated video: a request that ended during the wait is left alone.
    if (id != requestId_) co_return;
    auto [success, fail] = End();
    Restore();
    SaveTimestamp();
    LogInterShown();
    Succeed(success);
}

bool AdsManager::IsInterstitialAvailable() {
    currentTimestamp = TimeManager::Instance()->CurrentDeviceTimestamp();
    Inventory& inventory = *Inventory::Instance();
    // The absolute difference keeps a device clock that was set back from blocking ads for long.
    // With a cooldown of 60, a stored 1000 and a current 900 give 100 and pass, while 970 gives 30
    // and does not.
    const int64_t since = std::llabs(currentTimestamp - inventory.InterstitialTimestamp.Value());
    if (since < Orvik::Data::DB::Instance()->sharedGameData()->interCooldown) return false;
    // The gate opens at the starting level itself, not one level after it.
    return inventory.completion.Value().level >= inventory.levelStartInterstitial.Value();
}

void AdsManager::InterstitialOpened() {
    engine::Log::Info("AdsManager: Interstitial opened");
    // A second opened event would otherwise pause the game and log the appearance again.
    if (!AwaitsSdk(Request::Interstitial) || opened_) return;
    opened_ = true;
    StopRoutine(timeout_);
    Pause(Silence::Music);
    LogInterAppear();
}

void AdsManager::InterstitialClosed() {
    engine::Log::Info("AdsManager: InterstitialClosed; will load new interstitial");
    // The next ad is requested before the check, so it is loaded even when the close belongs to no
    // request under way.
    Sdk().LoadInterstitial();
    if (!AwaitsSdk(Request::Interstitial)) return;
    auto [success, fail] = End();
    Restore();
    SaveTimestamp();
    LogInterShown();
    Succeed(success);
}

void AdsManager::InterstitialShowFailed(const platform::AdError& error) {
    engine::Log::Info(engine::Format("AdsManager: Interstitial Show Failed {0} error code - {1}",
                                     error.description, error.code));
    // Nothing is stamped or counted, so the cooldown does not restart and the caller may try again
    // at once.
    if (!AwaitsSdk(Request::Interstitial)) return;
    auto [success, fail] = End();
    Restore();
    RunFail(fail, AdResult::UNIDENTIFIED);
}

// Does not retry; the next ShowInterstitial that finds nothing ready asks for a load again.
void AdsManager::InterstitialLoadFailed(const platform::AdError& error) {
    engine::Log::Info(engine::Format("AdsManager: interstitial load failed {0} error code - {1}",
                                     error.description, error.code));
}

void AdsManager::InterstitialReady() {
    engine::Log::Info("AdsManager: interstitial ready");
}

void AdsManager::InterstitialShowSucceeded() {
    engine::Log::Info("AdsManager: interstitial show succeeded");
}

void AdsManager::InterstitialClicked() {
    engine::Log::Info("AdsManager: Interstitial clicked");
}

// --- an SDK that never opens the ad ---

engine::Routine AdsManager::ShowTimeout(int id) {
    // Waits in real time, because a rewarded request has already stopped game time.
    co_await engine::SecondsRealtime(showTimeout);
    // Gives up only on the same request, and only if it has neither opened nor started to close. A
    // long video is therefore never cut off by this limit.
    if (id != requestId_ || opened_ || closing_) co_return;
    engine::Log::Warning(engine::Format(
        "AdsManager: the ad did not open within {0} s, counted as a failed show", showTimeout));
    auto [success, fail] = End();
    Restore();
    RunFail(fail, AdResult::UNIDENTIFIED);
}

// --- banners: only logged ---

void AdsManager::BannerLoaded() {
    engine::Log::Info("AdsManager: banner loaded");
}

void AdsManager::BannerLoadFailed(const platform::AdError& error) {
    engine::Log::Info(engine::Format("AdsManager: banner load failed - {0}, error code - {1}",
                                     error.description, error.code));
}

void AdsManager::BannerClicked() {
    engine::Log::Info("AdsManager: banner clicked");
}

void AdsManager::BannerScreenPresented() {
    engine::Log::Info("AdsManager: banner screen presented");
}

void AdsManager::BannerScreenDismissed() {
    engine::Log::Info("AdsManager: banner screen dismissed");
}

void AdsManager::BannerLeftApplication() {
    engine::Log::Info("AdsManager: banner left");
}

// --- timestamp and analytics ---

void AdsManager::SaveTimestamp() {
    // Rewarded videos come through here too, so a watched one also restarts the interstitial
    // cooldown.
    currentTimestamp = TimeManager::Instance()->CurrentDeviceTimestamp();
    Inventory::Instance()->InterstitialTimestamp.SetValue(currentTimestamp);
    engine::Log::Info(engine::Format("{0} Saved!", currentTimestamp));
}

void AdsManager::LogRVAppear() {
    // Sends the count without raising it. If the video is then closed early, the next one appears
    // under the same number.
    Analytics().LogToBoth("Rewardable_video_appear", {{"video_ad_count", std::to_string(videoShownCount)},
                                                      {"screen_name", currentScreenName}});
}

void AdsManager::LogRVShown() {
    Analytics().LogToBoth("Rewardable_video_shown", {{"video_ad_count", std::to_string(videoShownCount)},
                                                     {"screen_name", currentScreenName}});
    // Raised after the event is sent, so both events of one video carry one number: appear 3,
    // shown 3, then appear 4.
    ++videoShownCount;
    Inventory& inventory = *Inventory::Instance();
    // This total lives in the save and is stored at each video, apart from the manager's own
    // videoShownCount. The user property is sent after it, with the new total.
    inventory.rewardedVideosCount.SetValue(inventory.rewardedVideosCount.Value() + 1);
    Analytics().SetUserProperty("Rewardable_count", inventory.rewardedVideosCount.Value(),
                                Orvik::Analytics::AnalyticsType::Amplitude);
}

void AdsManager::LogInterAppear() {
    Analytics().LogToBoth("Interstitial_video_appear", {{"inter_ad_count", std::to_string(interShownCount)},
                                                        {"screen_name", currentInterstitialScreenName}});
}

void AdsManager::LogInterShown() {
    Analytics().LogToBoth("Interstitial_video_shown", {{"inter_ad_count", std::to_string(interShownCount)},
                                                       {"screen_name", currentInterstitialScreenName}});
    // Follows the same order as for rewarded videos, so the appear and shown events of one
    // interstitial match.
    ++interShownCount;
    Inventory& inventory = *Inventory::Instance();
    inventory.interstitialsCoint.SetValue(inventory.interstitialsCoint.Value() + 1);
    Analytics().SetUserProperty("Interstitial_count", inventory.interstitialsCoint.Value(),
                                Orvik::Analytics::AnalyticsType::Amplitude);
}

}  // namespace Orvik::Ads

// Generates the Singleton members for AdsManager in this translation unit. It stands after the
// closing brace because an explicit instantiation must be in a namespace that encloses its
// template.
template class Singleton<Orvik::Ads::AdsManager>;
