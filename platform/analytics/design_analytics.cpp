/*
 * Turns design events, progression events and the custom dimension into deliveries for
 * AnalyticsRecord, sent at once with no start to wait for.
 */
#include "platform/analytics/design_analytics.h"

#include "engine/core/application.h"
#include "platform/analytics/analytics_record.h"

namespace platform {

namespace {
constexpr const char* kService = "DesignAnalytics";
}  // namespace

DesignAnalytics& DesignAnalytics::Instance() {
    return engine::Application::Service<DesignAnalytics>();
}

void DesignAnalytics::NewDesignEvent(const std::string& eventId) {
    AnalyticsRecord::Instance().Record({kService, "design", eventId, {}});
}

void DesignAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& location,
                                          const std::string& level, int score) {
    // The status travels as its enum name: Complete with a score of 120 is recorded under the name
    // "Complete" with score "120".
    AnalyticsRecord::Instance().Record(
        {kService,
         "progression",
         engine::EnumToString(status),
         {{"location", location}, {"level", level}, {"score", std::to_string(score)}}});
}

void DesignAnalytics::SetCustomDimension01(const std::string& dimension) {
    // Kept for customDimension01(); the delivery below carries the dimension as its name, with no
    // parameters.
    customDimension01_ = dimension;
    AnalyticsRecord::Instance().Record({kService, "dimension", dimension, {}});
}

}  // namespace platform
