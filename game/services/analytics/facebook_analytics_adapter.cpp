/*
 * Passes events to the app-events SDK and starts that SDK when the adapter is made. If the SDK
 * already runs, as it can after a wipe, the constructor only activates the app. Both log methods
 * go through SendOrQueue, which judges by the SDK's own state because Initialized is overridden
 * here.
 */
#include "game/services/analytics/facebook_analytics_adapter.h"

#include "engine/core/log.h"
#include "platform/analytics/app_events.h"

namespace Orvik::Analytics {

FacebookAnalyticsAdapter::FacebookAnalyticsAdapter() {
    platform::AppEvents& sdk = platform::AppEvents::Instance();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        // The SDK outlives the adapter (a wipe drops the aggregator): the callback holds nothing of it.
        sdk.Init([] {
            engine::Log::Info("FacebookAnalyticsAdapter: app events initialized");
            platform::AppEvents::Instance().ActivateApp();
        });
    }
    DebugLog("Init");
}

bool FacebookAnalyticsAdapter::Initialized() const {
    return platform::AppEvents::Instance().IsInitialized();
}

void FacebookAnalyticsAdapter::LogEventWithParameters(const std::string& name,
                                                      const AnalyticsParameters& parameters) {
    // The parameters are copied into the optional, so a queued event keeps its own map.
    SendOrQueue(name, parameters,
                [&] { platform::AppEvents::Instance().LogAppEvent(name, std::nullopt, &parameters); });
}

void FacebookAnalyticsAdapter::LogEventWithoutParameters(const std::string& name) {
    SendOrQueue(name, std::nullopt, [&] {
        DebugLog(name);
        platform::AppEvents::Instance().LogAppEvent(name);
    });
}

}  // namespace Orvik::Analytics
