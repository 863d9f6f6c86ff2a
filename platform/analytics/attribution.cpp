#include "platform/analytics/attribution.h"

#include "engine/core/application.h"
#include "platform/analytics/analytics_record.h"

namespace platform {

Attribution& Attribution::Instance() {
    return engine::Application::Service<Attribution>();
}

void Attribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values) {
    AnalyticsRecord::Instance().Record({"Attribution", "event", name, values});
}

}  // namespace platform
