#include "game/services/analytics_aggregator.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "platform/publisher/publisher_sdk.h"

namespace Orvik::Analytics {

bool AnalyticsAggregator::isSettingsComplit = false;

namespace {
engine::StaticReset resetSettingsComplete{[] { AnalyticsAggregator::isSettingsComplit = false; }};
}  // namespace

void AnalyticsAggregator::Setup() {
    engine::Log::Info("AnalyticsAggregator: starting the publisher SDK");
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    loaded_ = sdk.ConfigurationLoaded.Subscribe(
        [this](bool success, int errorCode) { OnPublisherSdkLoaded(success, errorCode); });
    ready_ = sdk.Ready.Subscribe([this] { OnPublisherSdkReady(); });
    engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsAggregator::Start() {
    platform::PublisherSdk& sdk = platform::PublisherSdk::Instance();
    sdk.settings.attributionKey = AppsFlyerDevKey;
    sdk.Initialize();
}

void AnalyticsAggregator::OnPublisherSdkLoaded(bool success, int errorCode) {
    if (success) {
        engine::Log::Info("AnalyticsAggregator: publisher SDK configuration loaded");
        return;
    }
    engine::Log::Warning(engine::Format(
        "AnalyticsAggregator: publisher SDK configuration failed to load, error {0}", errorCode));
    isSettingsComplit = true;
}

void AnalyticsAggregator::OnPublisherSdkReady() {
    isSettingsComplit = true;
}

void AnalyticsAggregator::LogToBoth(const std::string& name) {
    engine::Log::Info("AnalyticsAggregator: LogToBoth " + name);
}

void AnalyticsAggregator::LogToAmp(const std::string& name) {
    engine::Log::Info("AnalyticsAggregator: LogToAmp " + name);
}

void AnalyticsAggregator::LogGAProgressionEvent(const ProgressionInfo& info) {
    engine::Log::Info(engine::Format("AnalyticsAggregator: LogGAProgressionEvent {0} {1} {2} {3}",
                                     info.status, info.location, info.level, info.score));
}

}  // namespace Orvik::Analytics
