#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// The product-analytics SDK stand-in: events with or without parameters and user properties,
// delivered (to AnalyticsRecord) once it has been started with an API key. The key is kept but
// never logged. One per application: reach it with Instance().
class ProductAnalytics {
public:
    static ProductAnalytics& Instance();

    void SetLogging(bool enabled) { logging_ = enabled; }
    bool logging() const { return logging_; }
    void Init(const std::string& apiKey);
    bool IsStarted() const { return started_; }
    const std::string& apiKey() const { return apiKey_; }

    // Before Init, what is sent is dropped with a warning.
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    void SetUserProperty(const std::string& name, int value);
    void SetUserProperty(const std::string& name, float value);
    void SetUserProperty(const std::string& name, const std::vector<std::string>& value);

private:
    bool Deliverable(const std::string& name) const;
    void Property(const std::string& name, std::string value);

    bool logging_ = false;
    bool started_ = false;
    std::string apiKey_;
};

}  // namespace platform
