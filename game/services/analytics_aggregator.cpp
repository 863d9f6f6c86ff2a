/*
 * Starts the analytics services, settles the player's A/B group and sends the game's events. Setup
 * subscribes to the publisher SDK and Start launches it with a timeout; the first of ready, failed
 * or timed out sets completed_ and runs InitABGroup, then CompleteInit, Init and InitAnalytics,
 * unless a wipe has begun a scene reload. Event methods build parameters and pass them to
 * LogToAmp, LogToFB or LogToBoth, whose routes add common values and pick adapters by kind.
 * Design, progression and attribution events bypass those routes.
 */
#include "game/services/analytics_aggregator.h"

#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/core/loading_screen.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/core/utility/full_type_name.h"
#include "game/core/utility/string_utility.h"
#include "game/data/db.h"
#include "game/data/table_progression.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/services/analytics/facebook_analytics_adapter.h"
#include "game/services/analytics/game_analytics_adapter.h"
#include "game/services/analytics/i_user_property_setter.h"
#include "game/services/notifications/notification_manager.h"
#include "game/tools/debug_options.h"
#include "platform/analytics/attribution.h"
#include "platform/analytics/design_analytics.h"
#include "platform/publisher/publisher_sdk.h"

namespace Orvik::Analytics {

// A reference, not a copy: setting it here sets Inventory::settingsComplete.
bool& AnalyticsAggregator::isSettingsComplit = Inventory::settingsComplete;
bool AnalyticsAggregator::canSendAnalytics = false;

namespace {

engine::StaticReset resetFlags{[] {
    AnalyticsAggregator::isSettingsComplit = false;
    AnalyticsAggregator::canSendAnalytics = false;
}};

constexpr const char* kLoadingScene = "Loading";
// The longest part, in bytes, that LogGADesignEvent leaves uncut between two colons.
constexpr size_t kDesignPartLength = 16;

bool InLoadingScene() {
    return engine::SceneManager::GetActiveScene().name() == kLoadingScene;
}

std::string LocationName() {
    // Tested before the runtime is asked, so the loading screen never reports a location.
    // Elsewhere a missing runtime gives the name of the zero ItemID.
    if (InLoadingScene()) return "no_location(loading_screen)";
    const Runtime* runtime = Runtime::Instance();
    return engine::EnumToString(runtime ? runtime->currentLocationID : Orvik::Data::LocationData::ItemID{});
}

// The level of the talent at that place of the saved list; 0 when the list is shorter.
std::string TalentLevelAt(Inventory& inventory, size_t index) {
    const auto& talents = inventory.talents.Value();
    return std::to_string(index < talents.size() ? talents[index].level : 0);
}

std::string Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

AnalyticsAggregator::AnalyticsAggregator() = default;
AnalyticsAggregator::~AnalyticsAggregator() = default;

// A second aggregator only marks itself and asks to be destroyed. The mark matters because Start,
// Update and OnApplicationQuit test it first: should they still run on this object, they neither
// count another session nor start the SDK again.
void AnalyticsAggregator::OnAwake() {
    if (Instance() == this) return;
    duplicate_ = true;
    engine::Log::Info("AnalyticsAggregator: one is running already, this one goes");
    engine::Destroy(gameObject());
}

void AnalyticsAggregator::Setup() {
    // Made before Start registers it, so design and progression events can already be sent through
    // the member pointer while the adapters map is still empty.
    _gameAnalyticsAdapter = std::make_unique<GameAnalyticsAdapter>();
    engine::Log::Info("AnalyticsAggregator: starting the publisher SDK");
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    // Both subscriptions are made before Start calls Initialize, so an answer that comes at once
    // is not missed.
    loaded_ = sdk.ConfigurationLoaded.Subscribe(
        [this](bool success, int errorCode) { OnPublisherSdkLoaded(success, errorCode); });
    ready_ = sdk.Ready.Subscribe([this] { OnPublisherSdkReady(); });
    engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsAggregator::Start() {
    if (duplicate_) return;
    RegisterAdapter(AnalyticsType::GameAnalytics, _gameAnalyticsAdapter.get());
    // A missing key reads as 0, so the first session stores 1. A wipe deletes this key with all
    // other preferences, and the restarted game counts from 1 again.
    engine::Prefs::SetInt(SessionsCountKey, SaturatedSum(SessionsCount(), 1));
    // Read before the SDK can answer. InitABGroup judges the player by this level, so someone who
    // starts at level 0 and finishes a level while the SDK is silent still counts as new and is
    // not considered for the wipe.
    levelAtStart_ = Inventory::Instance()->completion.Value().level;
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    sdk.settings.attributionKey = AppsFlyerDevKey;
    sdk.Initialize();
    // Started even if Initialize has already led to completion; the routine tests completed_ after
    // its wait and then ends without doing anything.
    StartRoutine(SdkTimeout());
}

void AnalyticsAggregator::Update() {
    if (duplicate_) return;
    // Android's back key arrives as Escape: the game goes to the background instead of closing.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::MoveToBackground();
    if (!canSendAnalytics) return;
    // Lets each registered adapter drain its queue. While canSendAnalytics is false, queued events
    // stay where they are.
    for (auto& [kind, adapter] : adapters) adapter->Update();
}

void AnalyticsAggregator::OnApplicationQuit() {
    if (duplicate_) return;
    Inventory& inventory = *Inventory::Instance();
    // A refused save must not be written, and everything below writes to it.
    if (inventory.StartupRefused()) return;
    // The total is brought up to date before startTimestamp is cleared and before it is reported.
    // The property is in minutes with a fraction: 90 seconds are sent as 1.5.
    inventory.IncreaseTotalSeconds();
    inventory.startTimestamp.SetValue(0);
    SetUserProperty("Time_played", static_cast<float>(inventory.totalSecondsInGame.Value()) / 60.0f,
                    AnalyticsType::Amplitude);
    // Only for a level in progress. At the next start CompleteInit sees a levelTime above 0 and
    // sets the level's start timestamp from it.
    if (inventory.levelStartTimestamp.Value() > 0) inventory.SaveCurrentLevelTime();
}

void AnalyticsAggregator::OnDestroy() {
    // Both callbacks hold a plain pointer to this object, so they must be dropped before it goes.
    loaded_.Reset();
    ready_.Reset();
}

void AnalyticsAggregator::OnPublisherSdkLoaded(bool success, int errorCode) {
    // Success alone finishes nothing: start-up goes on from the Ready event. A failure goes on at
    // once instead of waiting for the timeout.
    if (success) {
        engine::Log::Info("AnalyticsAggregator: publisher SDK configuration loaded");
        return;
    }
    engine::Log::Warning(engine::Format(
        "AnalyticsAggregator: publisher SDK configuration failed to load, error {0}", errorCode));
    if (completed_) return;
    CompleteWithoutConfiguration();
}

void AnalyticsAggregator::OnPublisherSdkReady() {
    if (completed_) {
        // Completing again would run the A/B rule twice and register the social adapter twice.
        engine::Log::Info("AnalyticsAggregator: publisher SDK ready after start-up went on without it");
        return;
    }
    // Set before any other work, so that a late failure report or the timeout finds start-up done
    // and does not run the A/B rule again.
    completed_ = true;
    InitABGroup();
    // After a wipe the save is being dropped and the scene reloaded. Going on would touch the
    // inventory again and register an adapter in an object that is on its way out.
    if (sceneReloadStarted) return;
    isSettingsComplit = true;
    Inventory& inventory = *Inventory::Instance();
    // The game data's value stands in when the remote configuration has no "Interstitials_Start".
    const int fallback = Orvik::Data::DB::Instance()->sharedGameData()->levelStartInter;
    if (!inventory.StartupRefused())
        inventory.levelStartInterstitial.SetValue(
            platform::PublisherSdk::Instance().GetRemoteInt("Interstitials_Start", fallback));
    CompleteInit();
}

// The same steps as when the SDK is ready, except that levelStartInterstitial keeps its saved
// value, since there is no remote one to take. Callers test completed_ first.
void AnalyticsAggregator::CompleteWithoutConfiguration() {
    completed_ = true;
    InitABGroup();
    if (sceneReloadStarted) return;
    isSettingsComplit = true;
    CompleteInit();
}

engine::Routine AnalyticsAggregator::SdkTimeout() {
    // Real time: a silent SDK must not hold start-up at a time scale of 0 either.
    co_await engine::SecondsRealtime(sdkTimeout);
    if (completed_) co_return;
    engine::Log::Warning(
        engine::Format("AnalyticsAggregator: no answer from the publisher SDK after {0} s, going on without "
                       "its configuration",
                       sdkTimeout));
    CompleteWithoutConfiguration();
}

// Picks DB::Group from the first source that applies: the save of a newer build, a local override,
// the stored group, the default for an unreadable one, the remote value for a new player, or group
// 1 for a returning one. The value -1 means no group. Groups count from 0 here and are reported
// one higher, so Group 1 appears as 2. The last case may wipe the save, and callers must then test
// sceneReloadStarted before they go on.
void AnalyticsAggregator::InitABGroup() {
    sceneReloadStarted = false;
    Inventory& inventory = *Inventory::Instance();
    Orvik::Data::DB& db = *Orvik::Data::DB::Instance();
    const int override = engine::Prefs::GetInt(SpecificABGroupKey, -1);
    const int stored = inventory.ABGroupSprint20.Value();
    const int level = levelAtStart_;

    // A save from a newer build is never written: its group is used as it stands.
    if (inventory.StartupRefused()) {
        db.Group = stored != -1 ? stored : 1;
        return;
    }

    // An override replaces only a group that is already stored. With none stored, the rules below
    // choose and store one first, and the override takes effect at the next start.
    if (override != -1 && stored != -1) {
        db.Group = override;
        inventory.ABGroupSprint20.SetValue(db.Group);
    } else if (stored != -1) {
        db.Group = stored;
    } else if (engine::Prefs::HasKey(inventory.ABGroupSprint20.Key())) {
        // A group that is stored but unreadable (already reported) is no reason to wipe: the
        // default group plays and the stored text stays for a later build to read.
        db.Group = Inventory::defaultAbGroupSprint20;
        // Changed in memory only, without SetValue. The notification test at the end reads this
        // value.
        inventory.ABGroupSprint20.Value() = db.Group;
    } else if (level <= 0) {
        platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
        if (sdk.HasRemoteKey("NewVersion")) {
            const int remote = sdk.GetRemoteInt("NewVersion", Inventory::defaultAbGroupSprint20);
            // Remote values count from 1: 2 becomes group 1, and 1 becomes group 0. A remote 0
            // becomes -1 and is replaced by group 1 below.
            db.Group = remote - 1;
            // Stored, a negative group would read as "none" next time and wipe the player.
            if (db.Group < 0) {
                engine::Log::Warning(engine::Format(
                    "AnalyticsAggregator: remote NewVersion {0} names no A/B group, group 1 is used",
                    remote));
                db.Group = 1;
            }
        } else {
            db.Group = 1;
        }
        inventory.ABGroupSprint20.SetValue(db.Group);
    } else {
        db.Group = 1;
        // The wipe needs all of these: a level from 1 to kWipeLevel, no group above 0 from
        // ABGroupSprint19, and no purchases. Any other returning player keeps the save and is
        // stored in group 1.
        if (level <= kWipeLevel && inventory.ABGroupSprint19.Value() <= 0) {
            // Bought products and paid currency must never go with the wipe.
            if (!inventory.purchaseKeys.Value().empty() || inventory.NoAds.Value()) {
                engine::Log::Info(
                    engine::Format("AnalyticsAggregator: returning player at level {0} without an A/B group "
                                   "keeps the save: it "
                                   "holds purchases",
                                   level));
            } else {
                WipeAndRestart(level);
                // Leaves before the SetValue and the notification step below, which would use the
                // inventory again after it was dropped.
                return;
            }
        }
        inventory.ABGroupSprint20.SetValue(db.Group);
    }

    // Uses the player's present level, not levelAtStart_, so levels finished during the wait
    // count. Refused saves and wiped players have returned before this point.
    if (inventory.ABGroupSprint20.Value() == 1 &&
        inventory.completion.Value().level >= NotificationManager::kLevelToSchedule) {
        NotificationManager& notifications = *NotificationManager::Instance();
        notifications.Init();
        notifications.ScheduleWeekendOfferNotifications();
    }
}

// Deletes all preferences and restarts the game as for a new player. The order matters: empty the
// store, write the one group value, destroy the persistent objects, then reload the scene. The
// restarted game finds group 1 stored and takes the stored branch of InitABGroup, so it cannot
// wipe a second time.
void AnalyticsAggregator::WipeAndRestart(int level) {
    engine::Log::Warning(
        engine::Format("AnalyticsAggregator: returning player at level {0} without an A/B group: the save is "
                       "wiped and the game "
                       "restarts",
                       level));
    DebugOptions::StopTimeScaleTween();
    engine::Prefs::DeleteAll();
    // The only A/B value in the emptied store: the restarted game takes it and keeps its fresh
    // save. Written now, through the save that is about to go: once it is dropped, the next
    // Inventory::Instance() in this frame would find the dying object and set it up again.
    Inventory::Instance()->ABGroupSprint20.SetValue(1);
    // The loading screen may be absent, so it is looked up rather than assumed.
    if (auto* loading = engine::FindObjectOfType<Orvik::Loading::LoadingScreen>())
        engine::Destroy(loading->gameObject());
    DebugOptions::DestroyPersistentObjects();
    SceneLoader::Instance()->ReloadActiveScene();
    // Tells the caller of InitABGroup to stop instead of completing start-up.
    sceneReloadStarted = true;
}

void AnalyticsAggregator::CompleteInit() {
    Inventory& inventory = *Inventory::Instance();
    // A level interrupted by a quit goes on from the time it had.
    if (!inventory.StartupRefused() && inventory.levelTime.Value() > 0) inventory.SetLevelStartTimestamp();
    Init();
}

// Decides whether queued events may go out, then makes the remaining adapter either way. No cached
// value or a cached 1 turns sending on; any other cached value, such as 0, turns it off and Update
// leaves the queues alone.
void AnalyticsAggregator::Init() {
    const int cached = engine::Prefs::GetInt("firebase_AB", -1);
    engine::Log::Info(engine::Format("FBRC-AA: cached AB value: {0}", cached));
    if (cached == -1) {
        engine::Log::Info("FBRC-AA: getting value from backend");
        canSendAnalytics = true;
    } else {
        engine::Log::Info("FBRC-AA: using cached value");
        canSendAnalytics = cached == 1;
    }
    InitAnalytics();
}

void AnalyticsAggregator::InitAnalytics() {
    _facebookAnalyticsAdapter = std::make_unique<FacebookAnalyticsAdapter>();
    // From here on FBRoute finds an adapter of this kind.
    RegisterAdapter(AnalyticsType::Facebook, _facebookAnalyticsAdapter.get());
    // Needs the group settled by InitABGroup. Group 1 is reported as "ABGroup2", the same number
    // that FBRoute sends as ab_group.
    platform::DesignAnalytics::Instance().SetCustomDimension01(
        engine::Format("ABGroup{0}", Orvik::Data::DB::Instance()->Group + 1));
}

// The map only borrows the pointer; the unique_ptr members own the adapters and must outlive its
// use. A null adapter is ignored, so every entry can be called without a test. For a repeated kind
// the first adapter stays.
void AnalyticsAggregator::RegisterAdapter(AnalyticsType kind, AnalyticsAdapter* adapter) {
    if (!adapter) return;
    if (adapters.count(kind)) {
        engine::Log::Warning(
            engine::Format("AnalyticsAggregator: an adapter of kind {0} is registered already", kind));
        return;
    }
    adapters[kind] = adapter;
}

// --- routes ---

void AnalyticsAggregator::MergeParametr(AnalyticsParameters& parameters, const std::string& key,
                                        const std::string& value) {
    // Overwrites an existing key, so the common values a route adds win over the caller's.
    parameters[key] = value;
}

// Adds the player's state to the caller's map, in place, and hands the result to adapters
// registered as Amplitude. Other kinds are passed over, and the map keeps the additions
// afterwards.
void AnalyticsAggregator::AmpRoute(const std::string& name, AnalyticsParameters& parameters) {
    Inventory& inventory = *Inventory::Instance();
    MergeParametr(parameters, "session_count", std::to_string(SessionsCount()));
    // Brings the total up to date first, so that ingame_time below is current.
    inventory.IncreaseTotalSeconds();
    const int64_t t = inventory.totalSecondsInGame.Value();
    // Hours are taken modulo 24. For example, 93784 seconds are 26 hours, 3 minutes and 4 seconds,
    // and give "02h:03m:04s".
    MergeParametr(parameters, "ingame_time",
                  engine::Format("{0:00}h:{1:00}m:{2:00}s", (t / 3600) % 24, (t / 60) % 60, t % 60));
    MergeParametr(parameters, "location_name", LocationName());
    const int level = inventory.completion.Value().level;
    std::string difficulty = "usual";
    // The level table is not consulted on the loading screen. A missing or empty table also leaves
    // "usual", and GetLevel is never called on it.
    if (!InLoadingScene()) {
        Orvik::Data::TableProgression* progression = Orvik::Data::DB::Instance()->progression();
        if (progression && !progression->levels.empty() && progression->GetLevel(level).IsHard)
            difficulty = "hard";
    }
    MergeParametr(parameters, "level_difficulty", difficulty);
    // Levels count from 0 in the save and from 1 in reports: a saved level of 4 is sent as "5".
    MergeParametr(parameters, "level_number", std::to_string(level + 1));
    MergeParametr(parameters, "ability_equip", engine::EnumToString(inventory.selectedAbility.Value()));
    MergeParametr(parameters, "super_power_equip",
                  engine::EnumToString(inventory.selectedSuperpower.Value()));
    MergeParametr(parameters, "current_coins", std::to_string(inventory.Coins.Value()));
    // The places in the saved talent list are fixed: 0 is health, 1 is power and 2 is speed.
    // Reordering that list would swap the reported values.
    MergeParametr(parameters, "talant_power_level", TalentLevelAt(inventory, 1));
    MergeParametr(parameters, "talant_health_level", TalentLevelAt(inventory, 0));
    MergeParametr(parameters, "talant_speed_level", TalentLevelAt(inventory, 2));
    MergeParametr(parameters, "lose_count", std::to_string(inventory.analytics.Value().loseCount));
    MergeParametr(parameters, "skin_equip", engine::EnumToString(inventory.selectedSkin.Value()));
    for (auto& [kind, adapter] : adapters)
        if (kind == AnalyticsType::Amplitude) adapter->LogEventWithParameters(name, parameters);
}

// Adds a shorter set than AmpRoute: no coins, talents or lose count. An event that needs them here
// must bring them itself, as SendMonetaryEvent does.
void AnalyticsAggregator::FBRoute(const std::string& name, AnalyticsParameters& parameters) {
    Inventory& inventory = *Inventory::Instance();
    MergeParametr(parameters, "location_name", LocationName());
    MergeParametr(parameters, "level_number", std::to_string(inventory.completion.Value().level + 1));
    MergeParametr(parameters, "ab_group", std::to_string(Orvik::Data::DB::Instance()->Group + 1));
    MergeParametr(parameters, "level_start_interstitial",
                  std::to_string(inventory.levelStartInterstitial.Value()));
    for (auto& [kind, adapter] : adapters)
        if (kind == AnalyticsType::Facebook) adapter->LogEventWithParameters(name, parameters);
}

// The parameters come by value, so what the route adds never reaches the caller's map.
void AnalyticsAggregator::LogToAmp(const std::string& name, AnalyticsParameters parameters) {
    engine::Log::Info("AnalyticsAggregator: LogToAmp " + name);
    AmpRoute(name, parameters);
}

void AnalyticsAggregator::LogToFB(const std::string& name, AnalyticsParameters parameters) {
    engine::Log::Info("AnalyticsAggregator: LogToFB " + name);
    FBRoute(name, parameters);
}

void AnalyticsAggregator::LogToBoth(const std::string& name, AnalyticsParameters parameters) {
    engine::Log::Info("AnalyticsAggregator: LogToBoth " + name);
    // Each route gets its own map. With a shared one, the values AmpRoute adds, such as
    // current_coins, would also go out through FBRoute.
    AnalyticsParameters productCopy = parameters;
    AmpRoute(name, productCopy);
    FBRoute(name, parameters);
}

// Goes straight to the attribution service with no parameters, so neither an adapter's queue nor
// canSendAnalytics holds it back.
void AnalyticsAggregator::LogToAF(const std::string& name) {
    engine::Log::Info("AnalyticsAggregator: LogToAF " + name);
    platform::Attribution::Instance().SendEvent(name, {});
}

// Shortens each part between colons separately and keeps the colons. In "level_complete_bonus:win"
// the first part has 20 characters and is truncated to the limit of 16, while "win" stays whole. A
// part of exactly 16 passes unchanged. An empty part is kept, and an id without colons is one
// part.
void AnalyticsAggregator::LogGADesignEvent(const std::string& eventId) {
    std::string cut;
    size_t from = 0;
    while (true) {
        const size_t colon = eventId.find(':', from);
        std::string part =
            eventId.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (part.size() > kDesignPartLength) {
            engine::Log::Warning("LogGADesignEvent: Limit of symbols reached for " + part + "! Truncating.");
            part = StringUtility::Truncate(part, static_cast<int>(kDesignPartLength));
        }
        cut += part;
        if (colon == std::string::npos) break;
        cut += ':';
        from = colon + 1;
    }
    engine::Log::Info("AnalyticsAggregator: LogGADesignEvent " + cut);
    // The adapter exists only once Setup has run; before that the event is just logged.
    if (_gameAnalyticsAdapter) _gameAnalyticsAdapter->LogEventWithoutParameters(cut);
}

void AnalyticsAggregator::LogGAProgressionEvent(const ProgressionInfo& info) {
    engine::Log::Info(engine::Format("AnalyticsAggregator: LogGAProgressionEvent {0} {1} {2} {3}",
                                     info.status, info.location, info.level, info.score));
    if (_gameAnalyticsAdapter)
        _gameAnalyticsAdapter->LogProgressionEvent(info.status, info.location, info.level, info.score);
}

void AnalyticsAggregator::LogUnlockedContent(const std::string& type, const std::string& name) {
    LogToBoth("Unlocked_content_" + type, {{"content_name", name}});
}

void AnalyticsAggregator::LogEquippedContent(const std::string& type, const std::string& name) {
    LogToBoth("Selected_content_" + type, {{"content_name", name}});
}

// The type of the value selects the matching SetUserProperty overload. The map holds base
// pointers, so the cast finds out whether an adapter takes properties at all. The Facebook and
// GameAnalytics adapters derive directly from AnalyticsAdapter, so a property aimed at them ends
// in the log. If no adapter of the kind is registered, nothing happens.
template <class V>
void AnalyticsAggregator::UserProperty(const std::string& name, const V& value, AnalyticsType kind) {
    for (auto& [registered, adapter] : adapters) {
        if (registered != kind) continue;
        if (auto* setter = dynamic_cast<IUserPropertySetter*>(adapter))
            setter->SetUserProperty(name, value);
        else
            engine::Log::Info(
                engine::Format("{0} - is not UserPropertySetter!!!!", ShortTypeName(typeid(*adapter))));
    }
}

void AnalyticsAggregator::SetUserProperty(const std::string& name, int value, AnalyticsType kind) {
    UserProperty(name, value, kind);
}

void AnalyticsAggregator::SetUserProperty(const std::string& name, float value, AnalyticsType kind) {
    UserProperty(name, value, kind);
}

void AnalyticsAggregator::SetUserProperty(const std::string& name, const std::vector<std::string>& value,
                                          AnalyticsType kind) {
    UserProperty(name, value, kind);
}

// --- single events ---

void AnalyticsAggregator::SendMonetaryEvent() {
    Inventory& inventory = *Inventory::Instance();
    const auto& a = inventory.analytics.Value();
    const AnalyticsParameters counters = {
        {"Global_earned", std::to_string(a.globalEarned)},
        {"Received_enemies", std::to_string(a.receivedEnemies)},
        {"Received_levels_win", std::to_string(a.receivedLevelsWin)},
        {"Received_levels_lose", std::to_string(a.receivedLevelsLose)},
        {"Received_ad_win", std::to_string(a.receivedAdWin)},
        {"Received_ad_lose", std::to_string(a.receivedAdLose)},
        {"Received_Boosters", std::to_string(a.receivedBoosters)},
        {"Received_Arcade", std::to_string(a.receivedArcade)},
        {"Spent_Skins", std::to_string(a.spentSkins)},
        {"Spent_Talents", std::to_string(a.spentTalents)},
        {"Spent_Abilities", std::to_string(a.spentAbilities)},
        {"All_spent", std::to_string(a.allSpent)},
    };
    LogToAmp("Monetary_statistics", counters);
    // AmpRoute adds coins, talent levels and the lose count by itself, but FBRoute does not, so
    // the second event gets them here. LogToAmp worked on a copy, which leaves counters as built.
    AnalyticsParameters social = counters;
    social["current_coins"] = std::to_string(inventory.Coins.Value());
    social["talant_power_level"] = TalentLevelAt(inventory, 1);
    social["talant_health_level"] = TalentLevelAt(inventory, 0);
    social["talant_speed_level"] = TalentLevelAt(inventory, 2);
    social["lose_count"] = std::to_string(a.loseCount);
    LogToFB("Monetary_statistics", std::move(social));
}

// Sends one flag for each step, and at most one is "True". For dash, ftue_dash is "True" and the
// other five are "False"; for none, all six are "False".
void AnalyticsAggregator::SendFTUEEvent(const std::string& name, FTUEType type) {
    LogToAmp(name, {
                       {"ftue_control", Flag(type == FTUEType::control)},
                       {"ftue_talent", Flag(type == FTUEType::talant)},
                       {"ftue_dash", Flag(type == FTUEType::dash)},
                       {"ftue_super_power", Flag(type == FTUEType::super_power)},
                       {"ftue_ability ", Flag(type == FTUEType::ability)},
                       {"ftue_lab", Flag(type == FTUEType::lab)},
                   });
}

void AnalyticsAggregator::SendFTUEStartEvent(FTUEType type) {
    SendFTUEEvent("Ftue_start", type);
}

void AnalyticsAggregator::SendFTUEFinishEvent(FTUEType type) {
    SendFTUEEvent("Ftue_finish", type);
}

void AnalyticsAggregator::SendHeroBaseRoomOpenEvent(RoomType room) {
    LogToAmp("Base_room_unlock", {{"room_name", engine::EnumToString(room)}});
}

void AnalyticsAggregator::SendHeroBaseRoomUpgradeItemEvent(RoomType room,
                                                           Orvik::Data::LaboratoryItemData::ItemID building,
                                                           int level, int roomLevel) {
    LogToAmp("Base_room_upgrade", {{"room_name", engine::EnumToString(room)},
                                   {"building_name", engine::EnumToString(building)},
                                   {"building_lvl", std::to_string(level)},
                                   {"room_lvl", std::to_string(roomLevel)}});
}

// The way of unlocking is part of the key, not the value: coins gives "opened_for_coins" with the
// value "true".
void AnalyticsAggregator::SendAbilityPaidUnlock(Orvik::Data::AbilityData::ItemID ability, UnlockType type) {
    LogToAmp("Ability_menu_unlock", {{"open_ability_name", engine::EnumToString(ability)},
                                     {engine::Format("opened_for_{0}", type), "true"}});
}

void AnalyticsAggregator::SendArcadeRewardEvent(const std::string& reward, UnlockType type) {
    std::string result;
    switch (type) {
        case UnlockType::free:
            result = "pick_up_free";
            break;
        case UnlockType::coins:
            result = "pick_up_coins";
            break;
        case UnlockType::ad:
            result = "pick_up_ad";
            break;
        case UnlockType::ignored:
            result = "ignored";
            break;
        // UnlockType::none has no text of its own; the event still goes out, with an empty result.
        default:
            break;
    }
    LogToBoth("Reward_content_ability", {{"content_name", reward}, {"result", result}});
}

void AnalyticsAggregator::SendStoreAppearEvent(const std::string& screenName) {
    LogToBoth("Store_appear", {{"screen_name", screenName}});
}

void AnalyticsAggregator::SendStoreTryBuyEvent(const std::string& inAppType) {
    LogToBoth("Store_try_buy", {{"inApp_type", inAppType}});
}

void AnalyticsAggregator::SendStoreItemBoughtEvent(const std::string& inAppType) {
    LogToBoth("Store_buyed", {{"inApp_type", inAppType}});
}

void AnalyticsAggregator::SendStoreStarterPackStatusEvent(const std::string& status) {
    LogToBoth("Store_starter_pack_status", {{"starter_pack_status", status}});
}

// --- counters ---

int AnalyticsAggregator::SessionsCount() {
    return engine::Prefs::GetInt(SessionsCountKey, 0);
}

// Each location has its own key, made of the prefix and the number. One never tried reads as 0.
int AnalyticsAggregator::GetAttemptsCountForLocation(int location) {
    return engine::Prefs::GetInt(LocationPrefix + std::to_string(location), 0);
}

void AnalyticsAggregator::IncreaseAttemptsCountForLocation(int location) {
    engine::Prefs::SetInt(LocationPrefix + std::to_string(location),
                          GetAttemptsCountForLocation(location) + 1);
}

namespace {
// Builds the key for the level being played. Without a runtime it is the key of level 0, so reads
// and increases then fall on that counter.
std::string LevelKey() {
    const Runtime* runtime = Runtime::Instance();
    return AnalyticsAggregator::LevelPrefix + std::to_string(runtime ? runtime->CurrentLevel : 0);
}
}  // namespace

int AnalyticsAggregator::GetAttemptsCountForLevel() {
    return engine::Prefs::GetInt(LevelKey(), 0);
}

void AnalyticsAggregator::IncreaseAttemptsCountForLevel() {
    // The key is built once, so the read and the write use the same counter.
    const std::string key = LevelKey();
    engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + 1);
}

}  // namespace Orvik::Analytics

template class Singleton<Orvik::Analytics::AnalyticsAggregator>;
