/*
 * Keeps log lines in one process-wide state and echoes them to standard error. Each level's
 * function goes through Write, which records the line first and only then asks whether echo, the
 * enabled switch and the threshold let it out, so Lines, Contains and Count also see silenced
 * lines. The searches cover what the sink still holds, since Write drops old lines.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "engine/core/log_enabled.h"
#include "engine/core/log_kept.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    LogLevel threshold = LogLevel::Info;
    bool echo = true;
    bool enabled = true;
    size_t kept = 200000;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    s.lines.push_back({level, std::string(text)});
    // A long run must not grow the sink without bound.
    if (s.lines.size() > s.kept)
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(s.lines.size() / 2));
    if (s.echo && s.enabled && level >= s.threshold) {
        // Written whole: "%.*s" would end the line at a NUL byte.
        std::fputs(Prefix(level), stderr);
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::SetThreshold(LogLevel level) {
    State().threshold = level;
}
LogLevel Log::Threshold() {
    return State().threshold;
}

void SetLogEnabled(bool enabled) {
    // Static, so it is constructed once, on the first call.
    static StaticReset reset{[] { State().enabled = true; }};
    State().enabled = enabled;
}
bool LogEnabled() {
    return State().enabled;
}

// Names are case-sensitive; out keeps its value on failure.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "info")
        out = LogLevel::Info;
    else if (name == "warning")
        out = LogLevel::Warning;
    else if (name == "error")
        out = LogLevel::Error;
    else if (name == "none")
        out = LogLevel::None;
    else
        return false;
    return true;
}

void SetLogKept(size_t lines) {
    // A smaller limit acts on later writes, each halving the sink at most once.
    State().kept = std::max<size_t>(lines, 1);
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}
// The reference is to the live sink: a later write can move or drop its lines.
const std::vector<LogLine>& Log::Lines() {
    return State().lines;
}
void Log::Clear() {
    State().lines.clear();
}

// Matches lines at the given level or above.
bool Log::Contains(std::string_view text, LogLevel level) {
    for (const auto& line : State().lines)
        if (line.level >= level && line.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::Count(std::string_view text) {
    int n = 0;
    for (const auto& line : State().lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
