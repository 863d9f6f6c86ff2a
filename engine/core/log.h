#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2, None = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Lines go to standard error and to an in-memory sink that tests read. Lines below the
// threshold are dropped from standard error only; the sink keeps everything.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();
    // Parses "info", "warning", "error" or "none"; false on anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // Silences standard error (tests keep their output readable); the sink still records.
    static void SetEcho(bool echo);

    // The sink: every line written since the last Clear.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // True when some line at the level contains the text.
    static bool Contains(std::string_view text, LogLevel level = LogLevel::Info);
    static int Count(std::string_view text);
};

}  // namespace engine
