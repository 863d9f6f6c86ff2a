#include "game/services/analytics_aggregator.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::Analytics::AnalyticsAggregator;
using Outcome = platform::PublisherSdkSettings::Outcome;

class AnalyticsAggregatorTest : public AppFixture {
protected:
    AnalyticsAggregatorTest() { app->SetFrameTime(0.1); }
    platform::PublisherSdk& Sdk() { return platform::PublisherSdk::Instance(); }
};

TEST_F(AnalyticsAggregatorTest, SettingsCompleteOnceThePublisherIsReadyOrHasFailedToLoad) {
    for (Outcome outcome : {Outcome::Ready, Outcome::LoadFailed, Outcome::LoadFailedThenReady}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        app.reset();  // one application at a time; the reset between them clears the flag
        app = std::make_unique<engine::Application>();
        app->SetFrameTime(0.1);
        Sdk().settings.outcome = outcome;
        Sdk().settings.reportDelay = 0.35;

        AnalyticsAggregator* aggregator = AnalyticsAggregator::Instance();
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

TEST_F(AnalyticsAggregatorTest, TheAggregatorOutlivesSceneLoads) {
    engine::SceneManager::Register("Menu", [](engine::Scene) {});
    AnalyticsAggregator* aggregator = AnalyticsAggregator::Instance();
    engine::SceneManager::LoadScene("Menu");
    Step(2);
    EXPECT_EQ(AnalyticsAggregator::Instance(), aggregator);
}

}  // namespace
