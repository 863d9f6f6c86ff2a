#include "app/sidestrike/options.h"

#include <charconv>
#include <cstring>

namespace sidestrike {
namespace {

template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::string Usage() {
    return "usage: sidestrike [options]\n"
           "  --headless          run the fixed 1/60 s clock without a window (the default with no display)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --taps FILE         scripted taps, one 'time x y' per line (seconds, pixels)\n"
           "  --autoplay          let the simple automatic player tap\n"
           "  --screenshot FILE   with --frames: write the last frame as a PNG\n"
           "  --data-dir DIR      where the preferences store (the save) lives\n"
           "  --seed N            seed the random generator\n"
           "  --log-level LEVEL   info, warning, error or none (standard error only)\n"
           "  --help              this text\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) return error = "--frames: not a count: " + std::string(v), false;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            out.seconds = std::strtod(v, &end);
            if (!end || *end || out.seconds < 0) return error = "--seconds: not a duration: " + std::string(v), false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) return error = "--seed: not a number: " + std::string(v), false;
            out.seedSet = true;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, out.logLevel)) return error = "--log-level: unknown level: " + std::string(v), false;
        } else if (arg == "--taps") {
            if (!value(v)) return false;
            out.taps = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.dataDir = v;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace sidestrike
