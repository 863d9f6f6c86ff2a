#pragma once

#include <string>
#include <vector>

#include "game/services/analytics/analytics_adapter.h"

namespace Orvik::Analytics {

// An adapter that also takes user properties (a class, despite its name).
class IUserPropertySetter : public AnalyticsAdapter {
public:
    virtual void SetUserProperty(const std::string& /*name*/, int /*value*/) {}
    virtual void SetUserProperty(const std::string& /*name*/, float /*value*/) {}
    virtual void SetUserProperty(const std::string& /*name*/, const std::vector<std::string>& /*value*/) {}
};

}  // namespace Orvik::Analytics
