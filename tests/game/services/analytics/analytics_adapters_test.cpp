/*
 * Builds the service adapters by hand and checks when each one hands an event to its SDK and when
 * it holds it in a queue. Tests log through an adapter, step frames and call Update themselves,
 * since no aggregator does it for them here, then read the result from the shared AnalyticsRecord.
 * The outcome hangs on two pieces of global state: the SDK singletons' readiness and the static
 * gate AnalyticsAggregator::canSendAnalytics. A test therefore sets these before the step or
 * Update that depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/engine_types.h"
#include "game/core/game_types.h"
#include "game/services/analytics/amplitude_analytics_adapter.h"
#include "game/services/analytics/facebook_analytics_adapter.h"
#include "game/services/analytics/game_analytics_adapter.h"
#include "game/services/analytics_aggregator.h"
#include "platform/analytics/analytics_record.h"
#include "platform/analytics/app_events.h"
#include "platform/analytics/product_analytics.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsAggregator;
using platform::AnalyticsDelivery;

class AnalyticsAdaptersTest : public AppFixture {
protected:
    AnalyticsAdaptersTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }
    // Entries stand in delivery order, so tests can index them. The reference is to the live
    // record, and calling this again after a step shows what was added.
    static const std::vector<AnalyticsDelivery>& Delivered() {
        return platform::AnalyticsRecord::Instance().Deliveries();
    }
};

TEST_F(AnalyticsAdaptersTest, SocialEventsWaitForTheSdkAndLeaveOnePerFrame) {
    // The delay has to be in place before the first step, so that both events below are logged
    // while the SDK is still starting.
    platform::AppEvents::Instance().settings.readyDelay = 0.2;
    AnalyticsAggregator::canSendAnalytics = true;
    Orvik::Analytics::FacebookAnalyticsAdapter adapter;
    adapter.LogEventWithParameters("Level_start", {{"attempts_count", "0"}});
    adapter.LogEventWithParameters("Empty", {});
    EXPECT_EQ(adapter.QueuedEvents(), 2u);
    EXPECT_TRUE(Delivered().empty());

    int frames = 0;
    // Readiness is tested before each step, so the loop ends right after the Update of the frame
    // in which the SDK came up, with one event sent and one still queued. The frame limit turns an
    // SDK that does not start into a failed assertion instead of a hang.
    while (!platform::AppEvents::Instance().IsInitialized() && frames++ < 60) {
        Step();
        adapter.Update();
    }
    ASSERT_TRUE(platform::AppEvents::Instance().activated()) << "the app is activated once the SDK is up";
    ASSERT_EQ(Delivered().size(), 1u) << "one event in the frame the SDK came up";
    EXPECT_EQ(Delivered()[0].name, "Level_start");
    EXPECT_EQ(Delivered()[0].parameters.at("attempts_count"), "0");
    Step();
    adapter.Update();
    ASSERT_EQ(Delivered().size(), 2u);
    EXPECT_TRUE(Delivered()[1].parameters.empty()) << "an empty map goes without parameters";
    EXPECT_TRUE(engine::Log::Contains("AnalyticsAdapterInfo FacebookAnalyticsAdapter : Empty"));

    adapter.LogEventWithParameters("Loading_finish", {{"a", "b"}});
    EXPECT_EQ(Delivered().size(), 3u) << "an initialised SDK takes events at once";
}

TEST_F(AnalyticsAdaptersTest, EachAdapterQueuesByItsOwnReadiness) {
    Orvik::Analytics::FacebookAnalyticsAdapter adapter;
    // Enough frames pass for the SDK to come up before anything is logged, so the event has no
    // reason to queue.
    Step(120);
    ASSERT_TRUE(platform::AppEvents::Instance().IsInitialized());
    adapter.LogEventWithParameters("Level_start", {{"k", "v"}});
    EXPECT_EQ(Delivered().size(), 1u) << "sent at once: the SDK decides, not the gate";

    // The gate holds the queue: the aggregator updates adapters only while it is open.
    AnalyticsAggregator::canSendAnalytics = false;
    Orvik::Analytics::AmplitudeAnalyticsAdapter product;
    product.LogEventWithoutParameters("Talent_upgrade");
    EXPECT_EQ(product.QueuedEvents(), 1u);
    product.Update();
    EXPECT_EQ(product.QueuedEvents(), 1u);
}

TEST_F(AnalyticsAdaptersTest, TheDesignServiceTakesIdsAndProgressionAtOnce) {
    // With the gate closed and no Update call in this test, both deliveries below can come only
    // from the log calls themselves.
    ASSERT_FALSE(AnalyticsAggregator::canSendAnalytics);
    Orvik::Analytics::GameAnalyticsAdapter adapter;
    // A design event is just its id: the parameter map is accepted but does not reach the
    // delivery. For progression the status becomes the name, and the level and score travel as
    // text parameters, 40 as "40".
    adapter.LogEventWithParameters("Reward:Content:Skin:STANDARD:PickUp", {{"ignored", "yes"}});
    adapter.LogProgressionEvent(Orvik::Analytics::GAProgressionStatus::Complete, "LOCATION_1_Downtown",
                                "level_3", 40);
    ASSERT_EQ(Delivered().size(), 2u);
    EXPECT_EQ(Delivered()[0].kind, "design");
    EXPECT_EQ(Delivered()[0].name, "Reward:Content:Skin:STANDARD:PickUp");
    EXPECT_TRUE(Delivered()[0].parameters.empty());
    EXPECT_EQ(Delivered()[1].kind, "progression");
    EXPECT_EQ(Delivered()[1].name, "Complete");
    EXPECT_EQ(Delivered()[1].parameters.at("level"), "level_3");
    EXPECT_EQ(Delivered()[1].parameters.at("score"), "40");
}

TEST_F(AnalyticsAdaptersTest, ProductAnalyticsStartWithTheProfilesKeyAndDrainEachQueueOncePerFrame) {
    Orvik::Analytics::AmplitudeAnalyticsAdapter adapter;
    platform::ProductAnalytics& sdk = platform::ProductAnalytics::Instance();
    EXPECT_TRUE(sdk.logging());
    EXPECT_EQ(sdk.apiKey(), "product-general-debug") << "the build's environment is GENERAL_DEBUG";
    EXPECT_EQ(engine::Log::Count("product-general-debug"), 0) << "the key is never logged";

    // Two whole numbers go in on purpose. They share a queue, while the float, the string list and
    // the event each wait in their own, so the first Update sends four items and leaves
    // Interstitial_count for the second.
    adapter.SetUserProperty("Rewardable_count", 2);
    adapter.SetUserProperty("Interstitial_count", 3);
    adapter.SetUserProperty("Time_played", 1.5f);
    adapter.SetUserProperty("Tags", std::vector<std::string>{"a", "b"});
    adapter.LogEventWithParameters("Talent_upgrade", {{"talent_name", "HEALTH"}});
    EXPECT_TRUE(engine::Log::Contains("Added to queue user property parameters: Rewardable_count = 2"));
    EXPECT_TRUE(engine::Log::Contains("Added to queue  user property parameters: Time_played = 1.5"));
    EXPECT_TRUE(Delivered().empty());

    AnalyticsAggregator::canSendAnalytics = true;
    adapter.Update();
    std::vector<std::string> names;
    for (const auto& d : Delivered()) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Talent_upgrade", "Rewardable_count", "Time_played", "Tags"}));
    adapter.Update();
    EXPECT_EQ(Delivered().back().name, "Interstitial_count");
    EXPECT_EQ(Delivered().back().parameters.at("value"), "3");
}

}  // namespace
