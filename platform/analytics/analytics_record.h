#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace platform {

// One thing an analytics stand-in handed to its service.
struct AnalyticsDelivery {
    std::string service;  // "DesignAnalytics", "AppEvents", "ProductAnalytics", "Attribution"
    // "event", "design", "progression", "dimension", "userProperty" or "validation".
    std::string kind;
    std::string name;
    std::map<std::string, std::string> parameters;
    int64_t frame = 0;
};

// What the analytics stand-ins delivered, in order. Each delivery is kept for tests, written to
// the log as "AppEvents: Loading_start {ab_group=2, level_number=1}" and, once an output file is
// open, appended to it as one JSON line. One per application: reach it with Instance().
class AnalyticsRecord {
public:
    static AnalyticsRecord& Instance();

    void Record(AnalyticsDelivery delivery);
    // Whether deliveries are kept for Deliveries and Find (the default: tests read them); a
    // program that runs for hours only logs and writes them.
    void SetKeeping(bool keeping);
    const std::vector<AnalyticsDelivery>& Deliveries() const { return deliveries_; }
    // The deliveries of one service and name, in order.
    std::vector<AnalyticsDelivery> Find(const std::string& service, const std::string& name) const;

    // Starts the file afresh; every later delivery becomes one line, flushed at once so that a
    // run that ends abruptly keeps what it sent. False with a message when it cannot be written.
    bool OpenOutput(const std::string& path, std::string& error);

    // {"service":"AppEvents","kind":"event","name":"Loading_start","parameters":{...},"frame":42}
    static std::string ToJson(const AnalyticsDelivery& delivery);

private:
    std::vector<AnalyticsDelivery> deliveries_;
    bool keeping_ = true;
    std::ofstream output_;
    std::string outputPath_;
};

}  // namespace platform
