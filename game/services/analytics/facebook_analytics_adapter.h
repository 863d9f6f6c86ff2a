#pragma once

#include <string>

#include "game/services/analytics/analytics_adapter.h"

namespace Orvik::Analytics {

// The social app-events service. Making the adapter starts the service's SDK; events wait in the
// queue until the SDK reports itself initialised.
class FacebookAnalyticsAdapter : public AnalyticsAdapter {
public:
    FacebookAnalyticsAdapter();

    bool Initialized() const override;
    void LogEventWithParameters(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogEventWithoutParameters(const std::string& name) override;
};

}  // namespace Orvik::Analytics
