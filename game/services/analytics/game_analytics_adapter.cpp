/*
 * Sends design and progression events to the design-analytics service. Progression events have
 * their own queue beside the base one, and Update takes at most one from it per frame. Both kinds
 * follow the same Decide rule.
 */
#include "game/services/analytics/game_analytics_adapter.h"

#include "platform/analytics/design_analytics.h"

namespace Orvik::Analytics {

void GameAnalyticsAdapter::Update() {
    AnalyticsAdapter::Update();
    if (progressionEventQueue.empty() || !Initialized()) return;
    DebugLog("Dequeue progressionInfo event");
    // Taken out and popped before the call below, which may itself append to this queue.
    const ProgressionInfo info = std::move(progressionEventQueue.front());
    progressionEventQueue.pop_front();
    LogProgressionEvent(info.status, info.location, info.level, info.score);
}

void GameAnalyticsAdapter::LogEventWithParameters(const std::string& name,
                                                  const AnalyticsParameters& parameters) {
    SendOrQueue(name, parameters, [&] { platform::DesignAnalytics::Instance().NewDesignEvent(name); });
}

void GameAnalyticsAdapter::LogEventWithoutParameters(const std::string& name) {
    SendOrQueue(name, std::nullopt, [&] { platform::DesignAnalytics::Instance().NewDesignEvent(name); });
}

void GameAnalyticsAdapter::LogProgressionEvent(GAProgressionStatus status, const std::string& location,
                                               const std::string& level, int score) {
    // SendOrQueue stores a name with parameters, which cannot carry a status and a score, so its
    // three cases are repeated here.
    switch (Decide()) {
        case Handling::Drop:
            return;
        case Handling::Queue:
            DebugLog("Added to queue progressionInfo event");
            progressionEventQueue.push_back({status, location, level, score});
            return;
        case Handling::Send:
            platform::DesignAnalytics::Instance().NewProgressionEvent(status, location, level, score);
            return;
    }
}

}  // namespace Orvik::Analytics
