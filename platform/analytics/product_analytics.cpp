/*
 * Sends events and user properties to AnalyticsRecord once Init has been called. Both LogEvent
 * overloads and Property ask Deliverable first, and the SetUserProperty overloads only turn their
 * value into text for Property.
 */
#include "platform/analytics/product_analytics.h"

#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "platform/analytics/analytics_record.h"

namespace platform {

namespace {
constexpr const char* kService = "ProductAnalytics";
}  // namespace

ProductAnalytics& ProductAnalytics::Instance() {
    return engine::Application::Service<ProductAnalytics>();
}

// Takes effect at once, so an event logged right after it is delivered. A second call replaces the
// key.
void ProductAnalytics::Init(const std::string& apiKey) {
    apiKey_ = apiKey;
    started_ = true;
    engine::Log::Info("ProductAnalytics: initialized");
}

// Logs the warning itself when the answer is no, so it should be asked once per event or property.
bool ProductAnalytics::Deliverable(const std::string& name) const {
    if (!started_) engine::Log::Warning("ProductAnalytics: not initialized, " + name + " is dropped");
    return started_;
}

void ProductAnalytics::LogEvent(const std::string& name) {
    if (Deliverable(name)) AnalyticsRecord::Instance().Record({kService, "event", name, {}});
}

void ProductAnalytics::LogEvent(const std::string& name,
                                const std::map<std::string, std::string>& parameters) {
    if (Deliverable(name)) AnalyticsRecord::Instance().Record({kService, "event", name, parameters});
}

void ProductAnalytics::Property(const std::string& name, std::string value) {
    if (Deliverable(name))
        AnalyticsRecord::Instance().Record({kService, "userProperty", name, {{"value", std::move(value)}}});
}

void ProductAnalytics::SetUserProperty(const std::string& name, int value) {
    Property(name, std::to_string(value));
}

void ProductAnalytics::SetUserProperty(const std::string& name, float value) {
    // std::to_string would write 0.5 as "0.500000", so the float goes through the engine's
    // formatter instead.
    Property(name, engine::Format("{0}", value));
}

void ProductAnalytics::SetUserProperty(const std::string& name, const std::vector<std::string>& value) {
    std::string joined;
    // The values a, b and c become "a,b,c". An empty list gives an empty string, which is still
    // recorded.
    for (const auto& v : value) joined += (joined.empty() ? "" : ",") + v;
    Property(name, joined);
}

}  // namespace platform
