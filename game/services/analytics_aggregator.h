#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/core/singleton.h"
#include "game/services/progression_info.h"

namespace Orvik::Analytics {

// The one entry point for analytics. So far only its part in start-up: it starts the publisher
// SDK on its first frame and raises isSettingsComplit once the SDK is ready or has failed to load
// its configuration. The A/B-group rule, the adapters and the event routes come with the rest of
// the aggregator.
class AnalyticsAggregator : public Singleton<AnalyticsAggregator> {
public:
    // Handed to the publisher SDK's attribution-key setting before it starts.
    std::string AppsFlyerDevKey;

    // Start-up has got past the publisher SDK; the loading screen and the save's second set-up
    // step wait for it. Raised once and never cleared (only the reset between tests clears it).
    static bool isSettingsComplit;

    void Setup() override;
    void Start() override;

    void OnPublisherSdkLoaded(bool success, int errorCode);
    void OnPublisherSdkReady();

    // Routes of events to the services. Until the adapters join, each writes the event to the
    // log as the route would send it: "AnalyticsAggregator: LogToBoth Loading_start".
    // A named event without parameters, to the product-analytics and the app-events services.
    void LogToBoth(const std::string& name);
    // A named event without parameters, to the product-analytics service alone.
    void LogToAmp(const std::string& name);
    // A progression event, to the design-analytics service.
    void LogGAProgressionEvent(const ProgressionInfo& info);

private:
    engine::Subscription loaded_;
    engine::Subscription ready_;
};

}  // namespace Orvik::Analytics
