/*
 * Holds events back until sending is allowed, then replays them in order through the virtual log
 * methods, one per Update. Decide sets the rule for a new item, and Initialized reads one static
 * flag that all adapters share.
 */
#include "game/services/analytics/analytics_adapter.h"

#include <typeinfo>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/core/utility/full_type_name.h"
#include "game/services/analytics/firebase_remote_config.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::Analytics {

bool AnalyticsAdapter::Initialized() const {
    return AnalyticsAggregator::canSendAnalytics;
}

void AnalyticsAdapter::Update() {
    if (eventQueue.empty() || !Initialized()) return;
    auto [name, parameters] = std::move(eventQueue.front());
    eventQueue.pop_front();
    DebugLog("Dequeue event: " + name);
    // An empty parameter set is replayed like a missing one.
    if (!parameters || parameters->empty())
        LogEventWithoutParameters(name);
    else
        LogEventWithParameters(name, *parameters);
}

void AnalyticsAdapter::LogEventWithParameters(const std::string&, const AnalyticsParameters&) {}

void AnalyticsAdapter::LogEventWithoutParameters(const std::string&) {}

// typeid on the object names the derived adapter, not this base.
void AnalyticsAdapter::DebugLog(const std::string& message) const {
    engine::Log::Info(
        engine::Format("AnalyticsAdapterInfo {0} : {1}", ShortTypeName(typeid(*this)), message));
}

// An open flag always means Send. Otherwise items wait until the remote config is fetched, and
// from then on new ones are dropped; those already queued stay there.
AnalyticsAdapter::Handling AnalyticsAdapter::Decide() const {
    const bool initialized = Initialized();
    if (!initialized && FirebaseRemoteConfig::Instance()->IsFetched()) return Handling::Drop;
    return initialized ? Handling::Send : Handling::Queue;
}

}  // namespace Orvik::Analytics
