/*
 * Starts the game's aggregator in a simulated application and checks what start-up decides: the
 * A/B group, whether an old save is wiped, and which events and parameters go out. A test first
 * plants raw save text and publisher SDK settings, then loads the "Loading" scene and steps frames
 * until isSettingsComplit turns true. It then reads the outcome from the data set, the
 * preferences, the log and the delivery record. Planting has to come before the start, because
 * start-up reads the save and the SDK's answer. That state is shared by the whole application, so
 * tests with several cases build a new application for each.
 */
#include "game/services/analytics_aggregator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/manual_clock.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_types.h"
#include "game/data/db.h"
#include "game/save/inventory.h"
#include "game/services/analytics/analytics_adapter.h"
#include "platform/analytics/analytics_record.h"
#include "platform/analytics/design_analytics.h"
#include "platform/notifications/local_notifications.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Orvik::Analytics::AnalyticsParameters;
using Orvik::Analytics::AnalyticsType;
using Outcome = platform::PublisherSdkSettings::Outcome;

// 2021-01-04 12:00:00 UTC, a Monday.
constexpr int64_t kNow = 1609761600;

// Tests count this log text to tell the outcomes apart: 0 means the save was kept, 1 means one
// wipe, also after the game has restarted.
constexpr const char* kWipeLine = "the save is wiped and the game restarts";

// Takes the place of a service's adapter and keeps what reached it.
class RecordingAdapter : public Orvik::Analytics::AnalyticsAdapter {
public:
    // Reports itself ready and has no queue, so a routed event shows up in the list within the
    // same call.
    bool Initialized() const override { return true; }
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogEventWithoutParameters(const std::string& name) override {
        events.emplace_back(name, AnalyticsParameters{});
    }
    // Name and final parameters in call order; back() is the latest event.
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

// The game's start as far as the aggregator sees it: a "Loading" scene that holds the aggregator,
// the data set's tables, an in-memory save and a calendar clock the test sets. The publisher SDK
// answers 0.5 s after its start.
class AggregatorTest : public AppFixture {
protected:
    AggregatorTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        // Ownership passes to the engine's clock and the fixture keeps a plain pointer for moving
        // time. A test that builds a new application and needs this date has to set a clock again.
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow));
        engine::SceneManager::Register("Loading", [](engine::Scene) {
            engine::GameObject::Create("[Orvik.Analytics.AnalyticsAggregator]")
                ->AddComponent<AnalyticsAggregator>();
        });
        // An empty scene, for tests that need to leave "Loading" without bringing in a second
        // aggregator.
        engine::SceneManager::Register("Menu", [](engine::Scene) {});
        Sdk().settings.reportDelay = 0.5;
    }

    // A new application in place of the one before, its "Loading" scene registered again.
    void FreshGame() {
        // The old application goes before the new one is built, as one may exist at a time.
        // Clearing the log keeps counts from an earlier case out of the next. Neither the manual
        // clock nor the report delay is set again here.
        app.reset();
        engine::Log::Clear();
        app = std::make_unique<engine::Application>();
        engine::SceneManager::Register("Loading", [](engine::Scene) {
            engine::GameObject::Create("[Orvik.Analytics.AnalyticsAggregator]")
                ->AddComponent<AnalyticsAggregator>();
        });
    }

    static platform::PublisherSdk& Sdk() { return platform::PublisherSdk::Instance(); }
    static Orvik::Data::DB& Db() { return *Orvik::Data::DB::Instance(); }
    // The marker keeps a missing key apart from one that holds an empty text.
    static std::string Stored(const std::string& key) { return engine::Prefs::GetString(key, "<absent>"); }
    // Writes the stored JSON directly, past the inventory, as a save left by an earlier run would
    // look. Call it before the game starts.
    static void Plant(const std::string& key, const std::string& json) {
        engine::Prefs::SetString(key, json);
    }
    // The level is the count of finished levels, so PlantLevel(5) stores {"m_Value":{"level":5}}
    // and 0 stands for a new player.
    static void PlantLevel(int level) {
        Plant("COMPLETION", "{\"m_Value\":{\"level\":" + std::to_string(level) + "}}");
    }

    // Loads "Loading"; its first frame runs with this step.
    void StartGame() {
        engine::SceneManager::LoadScene("Loading");
        Step();
    }
    // The condition is checked before each step and once more after the last. A condition that
    // already holds costs no frame, and one met by the final step still counts.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // Starts the game and steps until start-up has got past the SDK.
    void StartAndComplete() {
        StartGame();
        // A failed ASSERT leaves this helper, not the calling test, which runs on with the failure
        // recorded. At 60 frames a second the limit is 2 s, four times the fixture's 0.5 s report
        // delay.
        ASSERT_TRUE(StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 120));
    }
    // Keeps the design service's deliveries of one kind, in order: "dimension" for the A/B group,
    // "design" for event ids.
    static std::vector<std::string> DesignNames(const std::string& kind) {
        std::vector<std::string> names;
        for (const auto& d : platform::AnalyticsRecord::Instance().Deliveries())
            if (d.service == "DesignAnalytics" && d.kind == kind) names.push_back(d.name);
        return names;
    }

    engine::ManualClock* clock = nullptr;
};

TEST_F(AggregatorTest, SettingsCompleteOnceThePublisherIsReadyOrHasFailedToLoad) {
    for (Outcome outcome : {Outcome::Ready, Outcome::LoadFailed, Outcome::LoadFailedThenReady}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Without a new application the flag would still be true from the previous outcome, and
        // the checks before the answer would fail.
        app.reset();  // one application at a time; the reset between them clears the flag
        app = std::make_unique<engine::Application>();
        app->SetFrameTime(0.1);
        Sdk().settings.outcome = outcome;
        // With 0.1 s frames the first step starts the SDK, three more bring 0.3 s, which is short
        // of 0.35, and the fourth reaches 0.4 s and delivers the answer. The flag is checked on
        // both sides of that step.
        Sdk().settings.reportDelay = 0.35;

        AnalyticsAggregator* aggregator = AnalyticsAggregator::Instance();
        // The first frame passes this key on to the SDK, so it has to be set before any step.
        aggregator->AppsFlyerDevKey = "dev-key";
        EXPECT_FALSE(AnalyticsAggregator::isSettingsComplit);
        Step();  // the first frame starts the SDK
        EXPECT_TRUE(Sdk().IsInitialized());
        EXPECT_EQ(Sdk().settings.attributionKey, "dev-key");
        Step(3);
        EXPECT_FALSE(AnalyticsAggregator::isSettingsComplit);
        Step();
        EXPECT_TRUE(AnalyticsAggregator::isSettingsComplit);
    }
}

TEST_F(AggregatorTest, TheAggregatorOutlivesSceneLoads) {
    AnalyticsAggregator* aggregator = AnalyticsAggregator::Instance();
    engine::SceneManager::LoadScene("Menu");
    Step(2);
    // Instance() makes an aggregator when there is none, so a check for null would prove nothing;
    // the pointers have to match.
    EXPECT_EQ(AnalyticsAggregator::Instance(), aggregator);
}

TEST_F(AggregatorTest, ASecondAggregatorRemovesItselfAndStartsNothing) {
    StartGame();
    AnalyticsAggregator* first = AnalyticsAggregator::Instance();
    engine::SceneManager::LoadScene("Loading");
    // These frames let the reload run and the duplicate remove itself before the objects are
    // counted.
    Step(2);
    EXPECT_EQ(AnalyticsAggregator::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<AnalyticsAggregator>().size(), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("SessionsCount"), 1) << "only the first one counts a start";
}

// The A/B rule without a wipe: the group in use, what is stored and the design dimension.
TEST_F(AggregatorTest, TheABGroupComesFromTheStoredGroupTheOverrideOrTheRemoteValue) {
    // For stored and override, -1 means that nothing is planted, and an empty newVersion means
    // that the SDK has no such remote value. The group counts from 0 while the reported dimension
    // counts from 1, so group 2 is sent as "ABGroup3".
    struct Case {
        const char* what;
        int stored;
        int override;
        int level;
        std::optional<int> newVersion;
        int group;
        bool warned;
    };
    // A remote NewVersion of n gives group n - 1, so 3 gives group 2. Without the value, or when
    // the result names no group as with 0, the player lands in group 1, the latter with a warning.
    // The override counts only when a group is already stored: the row with override 0 and
    // NewVersion 3 ends in group 2.
    const Case cases[] = {
        {"new player, NewVersion 2", -1, -1, 0, 2, 1, false},
        {"new player, NewVersion 3", -1, -1, 0, 3, 2, false},
        {"new player without NewVersion", -1, -1, 0, std::nullopt, 1, false},
        {"new player, NewVersion 0 names no group", -1, -1, 0, 0, 1, true},
        {"stored 0, override 1: the override wins", 0, 1, 0, std::nullopt, 1, false},
        {"stored 2 stays", 2, -1, 3, 3, 2, false},
        {"override without a stored group is ignored", -1, 0, 0, 3, 2, false},
        {"returning player at 14 keeps the save", -1, -1, 14, std::nullopt, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        engine::Log::Clear();
        app = std::make_unique<engine::Application>();
        // The calendar clock is set again here because the fixture's one was given to the
        // application that has just been dropped.
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow));
        engine::SceneManager::Register("Loading", [](engine::Scene) {
            engine::GameObject::Create("[Orvik.Analytics.AnalyticsAggregator]")
                ->AddComponent<AnalyticsAggregator>();
        });
        if (c.stored != -1) Plant("abGroupSprint20", "{\"m_Value\":" + std::to_string(c.stored) + "}");
        if (c.override != -1) engine::Prefs::SetInt("useSpecificABGroup", c.override);
        PlantLevel(c.level);
        if (c.newVersion) Sdk().settings.remoteValues["NewVersion"] = *c.newVersion;

        StartAndComplete();
        EXPECT_EQ(Db().Group, c.group);
        // The group in use is written back in every row, whether it came from the save, the
        // override, the remote value or the default.
        EXPECT_EQ(Stored("abGroupSprint20"), "{\"m_Value\":" + std::to_string(c.group) + "}");
        EXPECT_EQ(DesignNames("dimension"),
                  std::vector<std::string>{"ABGroup" + std::to_string(c.group + 1)});
        EXPECT_EQ(engine::Log::Contains("names no A/B group", engine::LogLevel::Warning), c.warned);
        EXPECT_EQ(engine::Log::Count(kWipeLine), 0);
        // An unchanged level shows that the save itself survived, beyond the missing wipe line.
        EXPECT_EQ(Inventory::Instance()->completion.Value().level, c.level);
    }
}

// Three facts together cause the wipe: a low finished level, no stored group and no purchase. The
// wipe stores group 1 and reloads the scene. That stored group is also what stops a second wipe,
// since the restarted game no longer looks like a returning player without a group.
TEST_F(AggregatorTest, AnEarlyReturningPlayerWithoutAGroupIsWipedAndRestartsFreshInGroupOne) {
    PlantLevel(5);
    Plant("COINS", R"({"m_Value":300})");
    StartGame();
    // The Ref follows the object's life and turns false once it is destroyed, which a raw pointer
    // could not show after the reload.
    engine::Ref<AnalyticsAggregator> first = AnalyticsAggregator::Instance();
    ASSERT_TRUE(StepUntil([] { return engine::Log::Count(kWipeLine) > 0; }, 60));
    EXPECT_FALSE(AnalyticsAggregator::isSettingsComplit) << "the wipe does not complete start-up";
    EXPECT_FALSE(engine::Prefs::HasKey("COINS"));
    EXPECT_EQ(Stored("abGroupSprint20"), R"({"m_Value":1})") << "stored before the save went";
    auto* store = dynamic_cast<engine::MemoryPrefsStore*>(engine::Prefs::Store());
    ASSERT_NE(store, nullptr);
    // The one key left is the group. Had anything saved on its way down, COINS or another dropped
    // value would be back in the store.
    EXPECT_EQ(store->Size(), 1u) << "nothing set the dropped save up again";

    ASSERT_TRUE(StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 120));
    EXPECT_FALSE(first) << "a new aggregator came with the reloaded scene";
    EXPECT_EQ(engine::Log::Count(kWipeLine), 1) << "the restarted game keeps its fresh save";
    EXPECT_EQ(Db().Group, 1);
    EXPECT_EQ(Stored("abGroupSprint20"), R"({"m_Value":1})");
    // The first start was counted too, but that count went with the wiped save, so the restarted
    // game begins again at 1.
    EXPECT_EQ(engine::Prefs::GetInt("SessionsCount"), 1);
    EXPECT_EQ(Inventory::Instance()->completion.Value().level, 0);
    EXPECT_EQ(Inventory::Instance()->Coins.Value(), 0);
    EXPECT_EQ(DesignNames("dimension"), std::vector<std::string>{"ABGroup2"}) << "one completion in all";
}

TEST_F(AggregatorTest, ASaveWithPurchasesIsNeverWiped) {
    // Each key is tried alone at level 5 without a stored group, the state that is wiped in the
    // test above. Either one is enough to keep the save.
    for (const auto& [key, json] :
         {std::pair{"purchaseKeys", R"({"m_Value":[2]})"}, std::pair{"NoAds", R"({"m_Value":true})"}}) {
        SCOPED_TRACE(key);
        FreshGame();
        PlantLevel(5);
        Plant(key, json);
        StartAndComplete();
        EXPECT_EQ(engine::Log::Count(kWipeLine), 0);
        EXPECT_EQ(Stored(key), json);
        EXPECT_EQ(Inventory::Instance()->completion.Value().level, 5);
        EXPECT_EQ(Stored("abGroupSprint20"), R"({"m_Value":1})");
    }
}

// Only an absent group makes a returning player: a stored text the build cannot read, or one
// naming no group, keeps the whole save and is itself kept.
TEST_F(AggregatorTest, AnUnreadableStoredGroupKeepsTheSaveAndItsText) {
    // The three texts fail in different ways: valid JSON with the wrong type, no JSON at all, and
    // a readable number that names no group.
    for (const char* json : {R"({"m_Value":"garbage"})", "not json", R"({"m_Value":-1})"}) {
        SCOPED_TRACE(json);
        FreshGame();
        PlantLevel(5);
        Plant("COINS", R"({"m_Value":300})");
        Plant("abGroupSprint20", json);
        StartAndComplete();
        EXPECT_EQ(engine::Log::Count(kWipeLine), 0);
        EXPECT_EQ(Inventory::Instance()->completion.Value().level, 5);
        EXPECT_EQ(Stored("COINS"), R"({"m_Value":300})");
        EXPECT_EQ(Stored("abGroupSprint20"), json);
        EXPECT_EQ(Db().Group, 1);
        // Memory and store differ on purpose here: the game runs in group 1 while the stored text
        // stays as it was found.
        EXPECT_EQ(Inventory::Instance()->ABGroupSprint20.Value(), 1);
        // At most one log line may name the key, so reading the bad text again must not repeat the
        // complaint.
        EXPECT_LE(engine::Log::Count("abGroupSprint20"), 1);
    }
}

TEST_F(AggregatorTest, ALevelFinishedBeforeALateAnswerDoesNotMakeANewPlayerReturning) {
    Sdk().settings.reportDelay = 5;
    Sdk().settings.remoteValues["NewVersion"] = 3;
    StartGame();
    // Finishing a level while the answer is pending raises the saved level to 1. The choice has to
    // rest on the state at the start, level 0, or this player would count as returning and lose
    // the save.
    Inventory::Instance()->SetCompletion(1, 0, 0);
    // The answer takes 5 s, about 300 frames, so the usual 120 would run out first.
    ASSERT_TRUE(StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 400));
    EXPECT_EQ(engine::Log::Count(kWipeLine), 0);
    EXPECT_EQ(Db().Group, 2) << "the new player's rule";
    EXPECT_EQ(Inventory::Instance()->completion.Value().level, 1);
}

TEST_F(AggregatorTest, AFailedLoadCompletesOnceWhetherOrNotTheSdkBecomesReadyLater) {
    for (Outcome outcome : {Outcome::LoadFailed, Outcome::LoadFailedThenReady}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        app.reset();
        engine::Log::Clear();
        app = std::make_unique<engine::Application>();
        engine::SceneManager::Register("Loading", [](engine::Scene) {
            engine::GameObject::Create("[Orvik.Analytics.AnalyticsAggregator]")
                ->AddComponent<AnalyticsAggregator>();
        });
        Sdk().settings.outcome = outcome;
        // Both values differ from what a failed load must yield: read by mistake, they would give
        // group 2 instead of 1 and an interstitial level of 9 instead of the saved 5.
        Sdk().settings.remoteValues = {{"NewVersion", 3}, {"Interstitials_Start", 9}};
        StartAndComplete();
        // Leaves room for the late ready report, which must add its one log line without running
        // completion a second time.
        Step(3);
        EXPECT_EQ(Db().Group, 1) << "no remote values after a failed load";
        EXPECT_EQ(engine::Log::Count("FBRC-AA: cached AB value: -1"), 1);
        EXPECT_EQ(AnalyticsAggregator::Instance()->adapters.size(), 2u);
        EXPECT_EQ(engine::Log::Count("publisher SDK ready after start-up went on without it"),
                  outcome == Outcome::LoadFailedThenReady ? 1 : 0);
        EXPECT_EQ(Inventory::Instance()->levelStartInterstitial.Value(), 5) << "the saved value stays";
    }
}

TEST_F(AggregatorTest, AFailedLoadThatWipesDoesNotCompleteTheDyingGame) {
    Sdk().settings.outcome = Outcome::LoadFailed;
    PlantLevel(5);
    StartGame();
    ASSERT_TRUE(StepUntil([] { return engine::Log::Count(kWipeLine) > 0; }, 60));
    EXPECT_FALSE(AnalyticsAggregator::isSettingsComplit);
    // This text is logged when start-up completes after a failed load. A count of 0 at this point
    // shows that the failure path stopped at the wipe instead of going on in a game about to be
    // replaced.
    EXPECT_EQ(engine::Log::Count("FBRC-AA"), 0);
    ASSERT_TRUE(StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 120));
    EXPECT_EQ(engine::Log::Count(kWipeLine), 1);
}

TEST_F(AggregatorTest, ASilentSdkLetsStartUpGoOnAfterTheTimeoutInRealTime) {
    Sdk().settings.outcome = Outcome::Silent;
    StartGame();
    // Scaled time now stands still, so a timeout counted in it would not run out.
    engine::Time::SetTimeScale(0);
    // StartGame has used one frame and these are 478 more, 479 in all and one short of the 480
    // that make 8 s. The next wait allows three frames, which pins the timeout from both sides.
    Step(60 * 8 - 2);
    EXPECT_FALSE(AnalyticsAggregator::isSettingsComplit);
    ASSERT_TRUE(StepUntil([] { return AnalyticsAggregator::isSettingsComplit; }, 3));
    EXPECT_TRUE(
        engine::Log::Contains("no answer from the publisher SDK after 8 s", engine::LogLevel::Warning));
    EXPECT_EQ(Db().Group, 1);
    EXPECT_EQ(AnalyticsAggregator::Instance()->adapters.size(), 2u);
}

TEST_F(AggregatorTest, GroupOneFromLevelTenSchedulesTheWeekendNotifications) {
    struct Case {
        int stored;
        int level;
        size_t scheduled;
    };
    // The first row meets both conditions and schedules three notifications. The second misses the
    // level by one, and the third has the level but the wrong group.
    for (const Case& c : {Case{1, 10, 3}, Case{1, 9, 0}, Case{2, 12, 0}}) {
        SCOPED_TRACE(testing::Message() << "group " << c.stored << ", level " << c.level);
        app.reset();
        app = std::make_unique<engine::Application>();
        // A fixed Monday noon keeps the weekend ahead, so the number scheduled does not depend on
        // the day the test runs.
        clock = &engine::Clock::Set(std::make_unique<engine::ManualClock>(kNow));
        engine::SceneManager::Register("Loading", [](engine::Scene) {
            engine::GameObject::Create("[Orvik.Analytics.AnalyticsAggregator]")
                ->AddComponent<AnalyticsAggregator>();
        });
        Plant("abGroupSprint20", "{\"m_Value\":" + std::to_string(c.stored) + "}");
        PlantLevel(c.level);
        StartAndComplete();
        // Scheduling is given a few frames after completion before it is counted.
        Step(5);
        EXPECT_EQ(platform::LocalNotifications::Instance().Scheduled().size(), c.scheduled);
    }
}

// Both routes add their common parameters over the caller's, in the loading scene and after it.
TEST_F(AggregatorTest, RoutesAddTheirCommonParametersOverTheCallersOwn) {
    StartAndComplete();
    AnalyticsAggregator& aggregator = *AnalyticsAggregator::Instance();
    RecordingAdapter product, social;
    // The map holds plain pointers to these local recorders, so it has to be emptied before they
    // go out of scope.
    aggregator.adapters[AnalyticsType::Amplitude] = &product;
    aggregator.adapters[AnalyticsType::Facebook] = &social;
    Inventory& inventory = *Inventory::Instance();
    // The total is 90061 s, or 25 h 1 min 1 s. The event carries "01h:01m:01s", so whole days drop
    // out of the hours. A zero start stamp keeps a running session from adding to it.
    inventory.totalSecondsInGame.SetValue(25 * 3600 + 61);
    inventory.startTimestamp.SetValue(0);

    // Each key tests one rule. Both routes set level_number, so 99 becomes 1. Only the social
    // route sets ab_group, so "x" survives on the product side and becomes "2", group 1 counted
    // from 1, on the social side. Nobody sets own, so it passes through.
    aggregator.LogToBoth("Custom", {{"level_number", "99"}, {"ab_group", "x"}, {"own", "kept"}});
    ASSERT_EQ(product.events.size(), 1u);
    ASSERT_EQ(social.events.size(), 1u);
    // Thirteen common parameters and the caller's two. The whole map is compared, so a key added
    // to the route makes this fail until it is listed here.
    const AnalyticsParameters expectedProduct = {
        {"session_count", "1"},
        {"ingame_time", "01h:01m:01s"},
        {"location_name", "no_location(loading_screen)"},
        {"level_difficulty", "usual"},
        {"level_number", "1"},
        {"ability_equip", "NONE"},
        {"super_power_equip", "NONE"},
        {"current_coins", "0"},
        {"talant_power_level", "0"},
        {"talant_health_level", "0"},
        {"talant_speed_level", "0"},
        {"lose_count", "0"},
        {"skin_equip", "STANDARD"},
        {"ab_group", "x"},
        {"own", "kept"},
    };
    EXPECT_EQ(product.events[0].second, expectedProduct);
    const AnalyticsParameters expectedSocial = {{"location_name", "no_location(loading_screen)"},
                                                {"level_number", "1"},
                                                {"ab_group", "2"},
                                                {"level_start_interstitial", "5"},
                                                {"own", "kept"}};
    EXPECT_EQ(social.events[0].second, expectedSocial);
    EXPECT_TRUE(engine::Log::Contains("AnalyticsAggregator: LogToBoth Custom"));

    // In the game scene, on a hard level.
    inventory.SetCompletion(6, 0, 0);
    // Six finished levels make the current one number 7, which is a hard one. The scene has to
    // change as well, because the location name stays at the loading-screen text while "Loading"
    // is active.
    engine::SceneManager::LoadScene("Menu");
    Step();
    aggregator.LogToAmp("Custom");
    aggregator.LogToFB("Custom");
    EXPECT_EQ(product.events.back().second.at("location_name"), "LOCATION_1");
    EXPECT_EQ(product.events.back().second.at("level_difficulty"), "hard");
    EXPECT_EQ(product.events.back().second.at("level_number"), "7");
    EXPECT_EQ(social.events.back().second.at("location_name"), "LOCATION_1");
    // The recorders die with this function while the aggregator lives on until the fixture is torn
    // down; clearing the map leaves it no pointers to them.
    aggregator.adapters.clear();
}

TEST_F(AggregatorTest, SingleEventsCarryTheirExactKeys) {
    StartAndComplete();
    AnalyticsAggregator& aggregator = *AnalyticsAggregator::Instance();
    RecordingAdapter product, social;
    aggregator.adapters[AnalyticsType::Amplitude] = &product;
    aggregator.adapters[AnalyticsType::Facebook] = &social;

    aggregator.SendFTUEStartEvent(Orvik::Analytics::FTUEType::ability);
    const auto& ftue = product.events.back();
    EXPECT_EQ(ftue.first, "Ftue_start");
    EXPECT_EQ(ftue.second.at("ftue_ability "), "True") << "the key ends with a blank";
    // Every tutorial step is sent each time, the current one as "True" and the others as "False",
    // so a missing key is an error and not a "no".
    for (const char* key : {"ftue_control", "ftue_talent", "ftue_dash", "ftue_super_power", "ftue_lab"})
        EXPECT_EQ(ftue.second.at(key), "False") << key;

    using Orvik::Analytics::UnlockType;
    // The free, coins and ad types gain the "pick_up_" prefix, ignored goes out under its plain
    // name, and none is sent as an empty text and not left out.
    const std::pair<UnlockType, const char*> results[] = {{UnlockType::free, "pick_up_free"},
                                                          {UnlockType::coins, "pick_up_coins"},
                                                          {UnlockType::ad, "pick_up_ad"},
                                                          {UnlockType::ignored, "ignored"},
                                                          {UnlockType::none, ""}};
    for (const auto& [type, result] : results) {
        aggregator.SendArcadeRewardEvent("gems", type);
        EXPECT_EQ(social.events.back().first, "Reward_content_ability");
        EXPECT_EQ(social.events.back().second.at("result"), result);
        EXPECT_EQ(product.events.back().second.at("result"), result);
    }

    aggregator.SendAbilityPaidUnlock(Orvik::Data::AbilityData::ItemID{}, UnlockType::ad);
    // This flag is spelled in lower case, unlike the "True" of the tutorial events. The receiving
    // side sees the text, so the two must not be unified by accident.
    EXPECT_EQ(product.events.back().second.at("opened_for_ad"), "true");

    // Value() gives access to the stored object itself, so the field is changed in place.
    Inventory::Instance()->analytics.Value().globalEarned = 40;
    aggregator.SendMonetaryEvent();
    EXPECT_EQ(product.events.back().first, "Monetary_statistics");
    // The event's own 12 parameters and the product route's 13 common ones share no key, so the
    // sizes add up to 25.
    EXPECT_EQ(product.events.back().second.size(), 12u + 13u);
    // The social route has just 4 common parameters, so the event adds 5 more for it,
    // talant_speed_level among them: 12 + 5 + 4 = 21.
    EXPECT_EQ(social.events.back().second.size(), 12u + 5u + 4u);
    EXPECT_EQ(social.events.back().second.at("Global_earned"), "40");
    EXPECT_EQ(social.events.back().second.at("talant_speed_level"), "0");
    aggregator.adapters.clear();
}

TEST_F(AggregatorTest, DesignIdPartsAreCutToSixteenCharacters) {
    struct Case {
        const char* id;
        const char* sent;
        int warnings;
    };
    // The limit applies to each part between colons, not to the whole id. Sixteen letters, A to P,
    // pass untouched; the seventeenth, Q, is cut with one warning. In the last row the empty
    // middle part stays and the 21 letters after it shrink to 16.
    const Case cases[] = {
        {"Reward:Content:Skin:ABCDEFGHIJKLMNOP:PickUp", "Reward:Content:Skin:ABCDEFGHIJKLMNOP:PickUp", 0},
        {"Reward:Content:Skin:ABCDEFGHIJKLMNOPQ:PickUp", "Reward:Content:Skin:ABCDEFGHIJKLMNOP:PickUp", 1},
        {"Selected::ABCDEFGHIJKLMNOPQRSTU", "Selected::ABCDEFGHIJKLMNOP", 1},
    };
    AnalyticsAggregator& aggregator = *AnalyticsAggregator::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Clearing the log for each case makes the count below belong to this id alone.
        engine::Log::Clear();
        aggregator.LogGADesignEvent(c.id);
        EXPECT_EQ(DesignNames("design").back(), c.sent);
        EXPECT_EQ(engine::Log::Count("Limit of symbols reached"), c.warnings);
    }
}

TEST_F(AggregatorTest, UserPropertiesReachOnlyAdaptersThatTakeThem) {
    StartAndComplete();
    AnalyticsAggregator::Instance()->SetUserProperty("Rewardable_count", 3, AnalyticsType::Facebook);
    EXPECT_TRUE(engine::Log::Contains("FacebookAnalyticsAdapter - is not UserPropertySetter!!!!"));
    AnalyticsAggregator::Instance()->SetUserProperty("Rewardable_count", 3, AnalyticsType::Amplitude);
    // The count is still the 1 from the first call: asking for a type that has no adapter is
    // passed over without this log line.
    EXPECT_EQ(engine::Log::Count("is not UserPropertySetter"), 1) << "no adapter of that kind";
}

TEST_F(AggregatorTest, TheBackKeySendsTheGameToTheBackground) {
    StartGame();
    // The counter belongs to the class and not to one application, so the test compares with its
    // value beforehand instead of expecting 1.
    const int before = engine::Application::backgroundRequests;
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    // A queued key is seen by the game in the next frame.
    Step();
    EXPECT_EQ(engine::Application::backgroundRequests, before + 1);
}

TEST_F(AggregatorTest, QuittingBanksPlayTimeAndTheRunningLevel) {
    StartAndComplete();
    Inventory& inventory = *Inventory::Instance();
    // Play time counts from this stamp. Advancing the clock before it is set would leave the 120 s
    // out of the total.
    ASSERT_TRUE(StepUntil([&] { return inventory.startTimestamp.Value() > 0; }, 10));
    inventory.SetLevelStartTimestamp();
    // Moves the calendar clock by hand; the frames stepped before do not move it, so the banked
    // times are exactly 120.
    clock->Advance(120);
    app->Quit();
    // Quitting adds the running stretch to the total and clears its start stamp, so the same
    // seconds cannot be counted again at the next start. The level's time follows the same rule.
    EXPECT_EQ(inventory.totalSecondsInGame.Value(), 120);
    EXPECT_EQ(inventory.startTimestamp.Value(), 0);
    EXPECT_EQ(inventory.levelTime.Value(), 120);
    EXPECT_EQ(inventory.levelStartTimestamp.Value(), 0);
}

}  // namespace
