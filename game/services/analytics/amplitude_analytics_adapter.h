#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/services/analytics/i_user_property_setter.h"

namespace platform {
class ProductAnalytics;
}

namespace Orvik::Analytics {

// The product-analytics service, with user properties. Complete, but the aggregator never makes
// one: the product route and every user property reach no service.
class AmplitudeAnalyticsAdapter : public IUserPropertySetter {
public:
    // Starts the service with the current environment profile's key. Without a profile (the
    // environment NONE) the service stays unstarted and what is sent to it goes nowhere.
    AmplitudeAnalyticsAdapter();

    void Update() override;
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogEventWithoutParameters(const std::string& name) override;
    void SetUserProperty(const std::string& name, int value) override;
    void SetUserProperty(const std::string& name, float value) override;
    void SetUserProperty(const std::string& name, const std::vector<std::string>& value) override;

    // The service, when it was started.
    platform::ProductAnalytics* amplitude = nullptr;

private:
    template <class V>
    void SetOrQueue(std::deque<std::pair<std::string, V>>& queue, const std::string& name, const V& value,
                    const std::string& shown, const char* queuedText);

    std::deque<std::pair<std::string, int>> userPropertyIntQueue;
    std::deque<std::pair<std::string, float>> userPropertyFloatQueue;
    std::deque<std::pair<std::string, std::vector<std::string>>> userPropertyStringQueue;
};

}  // namespace Orvik::Analytics
