/*
 * Forwards events and user properties to the product-analytics SDK, or holds them back while
 * sending is not yet allowed. Events go through SendOrQueue; properties go through SetOrQueue,
 * which acts on the verdict of Decide and keeps a separate queue for each value type. Update later
 * takes waiting properties out and passes them through the same public setters, so a delayed value
 * follows the same path as a direct one.
 */
#include "game/services/analytics/amplitude_analytics_adapter.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/services/environment_manager.h"
#include "game/services/environment_profile.h"
#include "platform/analytics/product_analytics.h"

namespace Orvik::Analytics {

namespace {

// Builds log text only; the queue and the SDK get the vector itself. {"a", "b"} gives "a, b",
// while an empty first element leaves no separator: {"", "b"} gives "b".
std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& v : values) text += (text.empty() ? "" : ", ") + v;
    return text;
}

}  // namespace

AmplitudeAnalyticsAdapter::AmplitudeAnalyticsAdapter() {
    platform::ProductAnalytics& sdk = platform::ProductAnalytics::Instance();
    sdk.SetLogging(true);
    if (EnvironmentProfile* profile = EnvironmentManager::Instance()->GetCurrentProfile()) {
        sdk.Init(profile->amplitudeApiKey);
        // Set only after Init, so a non-null pointer means a started service; the send paths test
        // it.
        amplitude = &sdk;
        DebugLog("Init");
    } else {
        engine::Log::Warning(
            "AmplitudeAnalyticsAdapter: the build's environment has no profile, product analytics stay off");
    }
}

// Sends at most one property of each type per call, after the base has handled its event. Order
// holds only within a type: with ints A, B and then float C waiting, the first call sends A and C,
// the second B.
void AmplitudeAnalyticsAdapter::Update() {
    AnalyticsAdapter::Update();
    if (!userPropertyIntQueue.empty() && Initialized()) {
        // The pair is moved into a local first, so name and value outlive the pop.
        auto [name, value] = std::move(userPropertyIntQueue.front());
        userPropertyIntQueue.pop_front();
        DebugLog("Dequeue userProperty: " + name);
        SetUserProperty(name, value);
    }
    if (!userPropertyFloatQueue.empty() && Initialized()) {
        auto [name, value] = std::move(userPropertyFloatQueue.front());
        userPropertyFloatQueue.pop_front();
        DebugLog("Dequeue userProperty: " + name);
        SetUserProperty(name, value);
    }
    if (!userPropertyStringQueue.empty() && Initialized()) {
        auto [name, value] = std::move(userPropertyStringQueue.front());
        userPropertyStringQueue.pop_front();
        DebugLog("Dequeue userProperty: " + name);
        SetUserProperty(name, value);
    }
}

void AmplitudeAnalyticsAdapter::LogEventWithParameters(const std::string& name,
                                                       const AnalyticsParameters& parameters) {
    SendOrQueue(name, parameters, [&] {
        if (amplitude) amplitude->LogEvent(name, parameters);
    });
}

void AmplitudeAnalyticsAdapter::LogEventWithoutParameters(const std::string& name) {
    // The nullopt marks an event without parameters, which the base Update replays through this
    // method.
    SendOrQueue(name, std::nullopt, [&] {
        if (amplitude) amplitude->LogEvent(name);
    });
}

// The callers build `shown` before the decision is known, but it is used only in the log line of
// the Queue case.
template <class V>
void AmplitudeAnalyticsAdapter::SetOrQueue(std::deque<std::pair<std::string, V>>& queue,
                                           const std::string& name, const V& value, const std::string& shown,
                                           const char* queuedText) {
    switch (Decide()) {
        case Handling::Drop:
            return;
        case Handling::Queue:
            DebugLog(engine::Format(queuedText, name, shown));
            queue.emplace_back(name, value);
            return;
        case Handling::Send:
            if (amplitude) amplitude->SetUserProperty(name, value);
            return;
    }
}

void AmplitudeAnalyticsAdapter::SetUserProperty(const std::string& name, int value) {
    SetOrQueue(userPropertyIntQueue, name, value, std::to_string(value),
               "Added to queue user property parameters: {0} = {1}");
}

void AmplitudeAnalyticsAdapter::SetUserProperty(const std::string& name, float value) {
    SetOrQueue(userPropertyFloatQueue, name, value, engine::Format("{0}", value),
               "Added to queue  user property parameters: {0} = {1}");
}

void AmplitudeAnalyticsAdapter::SetUserProperty(const std::string& name,
                                                const std::vector<std::string>& value) {
    SetOrQueue(userPropertyStringQueue, name, value, Joined(value),
               "Added to queue  user property parameters: {0} = {1}");
}

}  // namespace Orvik::Analytics
