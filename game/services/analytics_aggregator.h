#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/core/utility/singleton.h"
#include "game/data/ability_data.h"
#include "game/data/laboratory_item_data.h"
#include "game/services/analytics/analytics_event_types.h"
#include "game/services/analytics/analytics_type.h"
#include "game/services/progression_info.h"

namespace Orvik::Analytics {

class AnalyticsAdapter;
class GameAnalyticsAdapter;
class FacebookAnalyticsAdapter;

// The one entry point for analytics, kept across scene loads. At start it starts the publisher
// SDK, settles the player's A/B group (and, for a returning player of at most 13 levels without
// a group, wipes the save and restarts) and raises isSettingsComplit, on which start-up waits.
// It owns the adapters, one per service kind, and the routes through which events reach them,
// each route adding its common parameters and logging the call ("AnalyticsAggregator: LogToBoth
// Level_start"). It also counts game starts and attempts, banks play time when the application
// quits and turns the back key into sending the app to the background.
//
// A second aggregator that wakes while one is registered (a scene that holds one loaded again)
// removes its own object and does nothing meanwhile.
class AnalyticsAggregator : public Singleton<AnalyticsAggregator> {
public:
    static constexpr const char* SessionsCountKey = "SessionsCount";
    static constexpr const char* LocationPrefix = "Location_";
    static constexpr const char* LevelPrefix = "Level_";
    static constexpr const char* IngameTimeKey = "IngameTime";
    // The testers' A/B-group override; -1 means none.
    static constexpr const char* SpecificABGroupKey = "useSpecificABGroup";
    // The highest completion level whose returning players without a group are wiped.
    static constexpr int kWipeLevel = 13;

    AnalyticsAggregator();
    ~AnalyticsAggregator() override;

    void Reflect(engine::Fields& f) {
        f("AppsFlyerDevKey", AppsFlyerDevKey);
        f("sdkTimeout", sdkTimeout);
    }

    // Handed to the publisher SDK's attribution-key setting before it starts.
    std::string AppsFlyerDevKey;
    // Real seconds after the SDK's start without an answer, after which start-up completes as on
    // a failed load: less than the loading screen's own wait, so the save's set-up still follows.
    float sdkTimeout = 8.0f;

    // One adapter per kind; kind 1 from the first frame, kind 2 from the completion on.
    std::map<AnalyticsType, AnalyticsAdapter*> adapters;
    std::unique_ptr<GameAnalyticsAdapter> _gameAnalyticsAdapter;
    std::unique_ptr<FacebookAnalyticsAdapter> _facebookAnalyticsAdapter;
    // The A/B rule wiped the save and the scene is reloading.
    bool sceneReloadStarted = false;

    // Start-up has got past the publisher SDK; the loading screen, the save's second set-up step
    // and the UI manager wait for it. Raised once and never cleared (only the reset between tests
    // clears it). The flag itself is the save's Inventory::settingsComplete, below this folder.
    static bool& isSettingsComplit;
    // The adapters' queues may be sent.
    static bool canSendAnalytics;

    void Setup() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void OnPublisherSdkLoaded(bool success, int errorCode);
    void OnPublisherSdkReady();

    // Routes. A map is the event's own parameters; the route's common parameters replace a
    // caller's value under the same key. The caller's map is left as it was.
    // Product analytics (no adapter of that kind is registered, so it reaches no service); banks
    // the play time on every call.
    void LogToAmp(const std::string& name, AnalyticsParameters parameters = {});
    // Social app events.
    void LogToFB(const std::string& name, AnalyticsParameters parameters = {});
    // Both of the above, product analytics first.
    void LogToBoth(const std::string& name, AnalyticsParameters parameters = {});
    // The attribution service, directly and with no values.
    void LogToAF(const std::string& name);
    // A design event; every ':'-separated part is cut to 16 characters, with a warning.
    void LogGADesignEvent(const std::string& eventId);
    void LogGAProgressionEvent(const ProgressionInfo& info);
    // "Unlocked_content_" + type, both routes, with content_name.
    void LogUnlockedContent(const std::string& type, const std::string& name);
    // "Selected_content_" + type, both routes, with content_name.
    void LogEquippedContent(const std::string& type, const std::string& name);
    // To every registered adapter of exactly that kind that takes user properties.
    void SetUserProperty(const std::string& name, int value, AnalyticsType kind);
    void SetUserProperty(const std::string& name, float value, AnalyticsType kind);
    void SetUserProperty(const std::string& name, const std::vector<std::string>& value, AnalyticsType kind);

    // Single events.
    // "Monetary_statistics": the twelve coin counters on the product route, and with the coins,
    // talent levels and lose count on the social route.
    void SendMonetaryEvent();
    void SendFTUEStartEvent(FTUEType type);
    void SendFTUEFinishEvent(FTUEType type);
    void SendHeroBaseRoomOpenEvent(RoomType room);
    void SendHeroBaseRoomUpgradeItemEvent(RoomType room, Orvik::Data::LaboratoryItemData::ItemID building,
                                          int level, int roomLevel);
    // `type` coins or ad.
    void SendAbilityPaidUnlock(Orvik::Data::AbilityData::ItemID ability, UnlockType type);
    void SendArcadeRewardEvent(const std::string& reward, UnlockType type);
    void SendStoreAppearEvent(const std::string& screenName);
    void SendStoreTryBuyEvent(const std::string& inAppType);
    void SendStoreItemBoughtEvent(const std::string& inAppType);
    void SendStoreStarterPackStatusEvent(const std::string& status);

    // Game starts so far, including this one.
    static int SessionsCount();
    // Attempts on a location, by its LocationData::ItemID number.
    static int GetAttemptsCountForLocation(int location);
    static void IncreaseAttemptsCountForLocation(int location);
    // Attempts on Runtime's current level.
    static int GetAttemptsCountForLevel();
    static void IncreaseAttemptsCountForLevel();

    // Replaces the value under the key, or adds it.
    static void MergeParametr(AnalyticsParameters& parameters, const std::string& key,
                              const std::string& value);

private:
    void InitABGroup();
    void WipeAndRestart(int level);
    void CompleteInit();
    void Init();
    void InitAnalytics();
    // The way out when the configuration did not load, or the SDK did not answer in time.
    void CompleteWithoutConfiguration();
    engine::Routine SdkTimeout();
    void RegisterAdapter(AnalyticsType kind, AnalyticsAdapter* adapter);

    void AmpRoute(const std::string& name, AnalyticsParameters& parameters);
    void FBRoute(const std::string& name, AnalyticsParameters& parameters);
    void SendFTUEEvent(const std::string& name, FTUEType type);
    template <class V>
    void UserProperty(const std::string& name, const V& value, AnalyticsType kind);

    void OnAwake() override;

    bool duplicate_ = false;
    // The completion level at the first frame, which the A/B rule reads: a level finished while
    // the SDK was still silent must not make a new player a returning one.
    int levelAtStart_ = 0;
    // Start-up has run its completion (or wiped), whatever the SDK reports later.
    bool completed_ = false;
    engine::Subscription loaded_;
    engine::Subscription ready_;
};

}  // namespace Orvik::Analytics

// Compiled once, in analytics_aggregator.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::Analytics::AnalyticsAggregator>;
