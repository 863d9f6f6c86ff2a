/*
 * Gathers what the analytics classes send and passes each delivery to the log, to a JSON file if
 * one is open, and to a list in memory if keeping is on. Record works in that order and moves the
 * delivery into the list last, after both text forms have been made from it. The file and the list
 * are independent, so losing one does not stop the other.
 */
#include "platform/analytics/analytics_record.h"

#include <cerrno>
#include <cstring>

#include "engine/assets/json_writer.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace platform {

AnalyticsRecord& AnalyticsRecord::Instance() {
    return engine::Application::Service<AnalyticsRecord>();
}

void AnalyticsRecord::Record(AnalyticsDelivery delivery) {
    // Overwrites whatever frame the sender gave, so senders can leave it out.
    delivery.frame = engine::Time::frameCount();
    std::string line = delivery.service + ": ";
    // The plain kind "event" is left out of the log line; a design event named x reads
    // "DesignAnalytics: design x {}".
    if (delivery.kind != "event") line += delivery.kind + " ";
    line += delivery.name + " {";
    bool first = true;
    for (const auto& [key, value] : delivery.parameters) {
        if (!first) line += ", ";
        first = false;
        line += key + "=" + value;
    }
    line += "}";
    engine::Log::Info(line);
    if (output_.is_open()) {
        // A failed stream write need not set errno, so a value left by an earlier call would
        // otherwise be reported as the cause.
        errno = 0;
        output_ << ToJson(delivery) << '\n' << std::flush;
        if (!output_) {
            // Once: the file is closed and the run goes on without it.
            engine::Log::Error("AnalyticsRecord: cannot write the analytics file " + outputPath_ + ": " +
                               (errno ? std::strerror(errno) : "write failed") +
                               "; later deliveries are not written");
            // Makes is_open() false, which keeps later deliveries out of this branch.
            output_.close();
        }
    }
    if (keeping_) deliveries_.push_back(std::move(delivery));
}

void AnalyticsRecord::SetKeeping(bool keeping) {
    keeping_ = keeping;
    if (!keeping) deliveries_.clear();
}

std::vector<AnalyticsDelivery> AnalyticsRecord::Find(const std::string& service,
                                                     const std::string& name) const {
    std::vector<AnalyticsDelivery> found;
    for (const auto& d : deliveries_)
        if (d.service == service && d.name == name) found.push_back(d);
    return found;
}

bool AnalyticsRecord::OpenOutput(const std::string& path, std::string& error) {
    output_.close();
    // Closing a stream that has no open file sets its fail bit, so the state is reset before the
    // new file is opened.
    output_.clear();
    errno = 0;
    output_.open(path, std::ios::binary | std::ios::trunc);
    if (!output_) {
        error = "cannot write the analytics file " + path +
                (errno ? std::string(": ") + std::strerror(errno) : "");
        // The previous file is closed by now, so after a failure Record writes to no file at all.
        return false;
    }
    outputPath_ = path;
    return true;
}

std::string AnalyticsRecord::ToJson(const AnalyticsDelivery& delivery) {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("service");
    w.String(delivery.service);
    w.Key("kind");
    w.String(delivery.kind);
    w.Key("name");
    w.String(delivery.name);
    w.Key("parameters");
    w.BeginObject();
    // Values are strings in the map, so a number is written quoted, as in "level_number":"1", and
    // the keys come out sorted.
    for (const auto& [key, value] : delivery.parameters) {
        w.Key(key);
        w.String(value);
    }
    w.EndObject();
    w.Key("frame");
    w.Int(delivery.frame);
    w.EndObject();
    return w.Take();
}

}  // namespace platform
