#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace sidestrike {

struct Options {
    bool help = false;
    bool headless = false;
    int64_t frames = -1;
    double seconds = -1;
    std::string taps;
    bool autoplay = false;
    bool autoplayIdle = false;  // works the screens but never fights
    std::string report;
    std::string screenshot;
    double fps = 60;  // frames a second of the fixed clock
    bool fpsSet = false;
    bool stats = false;
    int64_t statsFrom = 0;  // frames the stats leave out at the start
    int level = 0;          // 0: the level the save is at
    std::string scene;
    int width = 540;
    int height = 960;
    std::string dataDir;
    std::string analyticsOut;
    int seed = 0;
    bool seedSet = false;
    // The fixed clock's calendar start, Unix seconds (--now, read as UTC); unset: the system's now.
    int64_t now = 0;
    bool nowSet = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// False with a message on an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
// False with a message naming the option when an output file (--report, --analytics-out,
// --screenshot) is the preferences store `storeFile` or one of its companion files: writing it
// would destroy the save.
bool CheckOutputsSpareTheSave(const Options& options, const std::filesystem::path& storeFile,
                              std::string& error);
std::string Usage();

}  // namespace sidestrike
