#pragma once

#include <deque>
#include <string>

#include "game/services/analytics/analytics_adapter.h"
#include "game/services/progression_info.h"

namespace Orvik::Analytics {

// The design-analytics service: design events (by id alone) and progression events. Its service
// is always initialised, so nothing waits for the aggregator's start-up.
class GameAnalyticsAdapter : public AnalyticsAdapter {
public:
    bool Initialized() const override { return true; }
    void Update() override;
    // Sent as a design event with the name alone: the service takes no parameters.
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogEventWithoutParameters(const std::string& name) override;
    void LogProgressionEvent(GAProgressionStatus status, const std::string& location,
                             const std::string& level, int score);

private:
    std::deque<ProgressionInfo> progressionEventQueue;
};

}  // namespace Orvik::Analytics
