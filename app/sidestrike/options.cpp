/*
 * Turns the command line into an Options value, builds the help text, and keeps the run's output
 * files off the save. ParseOptions walks the arguments once, passing texts to the small parsers
 * above it, and stops at the first bad one with a message. What was read before that stays in the
 * Options, so they are complete only after a true result. CheckOutputsSpareTheSave works on the
 * parsed Options and therefore comes after parsing. Options not given keep the defaults set in the
 * struct.
 */
#include "app/sidestrike/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/date_time.h"

namespace sidestrike {
namespace {

// The whole text must be the number: "12" passes, while "12x", " 12", "+12" and an empty text
// fail, as does a value too large for T. A failure can still change `out`: "12x" stores 12 before
// the leftover "x" is noticed.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && end != text;
}

// "YYYY-MM-DD HH:MM:SS" read as UTC; fields in their ranges.
bool ParseDateTime(const char* text, int64_t& seconds) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The length alone would let a short field make room for a stray character: "2024-1-01
    // 10:00:00x" also has 19. There `tail` takes the "x", sscanf returns 7 instead of 6, and the
    // text is refused.
    if (std::strlen(text) != 19 ||
        std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    // The day gets no upper bound here because that depends on the month and year; the round trip
    // below finds it. For 2023-02-31 the seconds come back as March 3, and 3 is not 31.
    if (y < 1970 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59 || d < 1) return false;
    // A day past its month's end would run on into the next month.
    if (engine::DateTime::FromUnixSeconds(engine::DateTime::ToUnixSeconds(y, mo, d)).day != d) return false;
    seconds = engine::DateTime::ToUnixSeconds(y, mo, d, h, mi, s);
    return true;
}

// Splits at the first 'x', so "540x960" gives 540 and 960. In "1x2x3" the second part is "2x3",
// which ParseNumber refuses, and "540x" fails on its empty height. The width may already be stored
// when the height turns out bad.
bool ParseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    // ParseNumber needs a terminated text, so the part before the 'x' is copied; the height
    // already ends where the argument does.
    const std::string w(text, x);
    return ParseNumber(w.c_str(), width) && ParseNumber(x + 1, height) && width >= 1 && height >= 1 &&
           width <= 16384 && height <= 16384;
}

// The scene files there are, then the built-in scenes, as a list that goes on from `column` and
// wraps under the options' texts.
std::string SceneList(size_t column) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed, a missing scenes folder gives an empty walk instead of an
    // exception, and the help still lists the built-in scenes.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Root() / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // A directory is walked in no particular order; sorting keeps the help the same each time. The
    // built-in names are added afterwards so that they stay last.
    std::sort(names.begin(), names.end());
    for (const char* builtIn : {"DesktopCheck", "DesktopStress100", "DesktopStress1000"})
        names.push_back(builtIn);
    // The indent matches the column where the option descriptions start in Usage, so wrapped names
    // line up under them.
    constexpr size_t kIndent = 22, kWidth = 92;
    std::string text;
    // With no scene files and column 53, "DesktopCheck," ends at 66 and "DesktopStress100," at 84.
    // "DesktopStress1000" would reach 84 + 1 + 17 = 102, past 92, so it starts a new line at
    // column 22.
    for (size_t i = 0; i < names.size(); ++i) {
        // The comma belongs to the item so that the width test counts it; the last name has none.
        const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
        if (i > 0 && column + 1 + item.size() > kWidth) {
            text += "\n" + std::string(kIndent, ' ');
            column = kIndent;
        } else if (i > 0) {
            text += ' ';
            ++column;
        }
        text += item;
        column += item.size();
    }
    return text;
}

}  // namespace

// The ranges and defaults written here repeat the checks in ParseOptions and the initial values in
// Options, so a change to one needs the other. The 53 passed to SceneList is the length of the
// text already on its line, 22 spaces and 31 characters; rewording that line changes the number.
// Each call reads the scenes folder again.
std::string Usage() {
    return "usage: sidestrike [options]\n"
           "\n"
           "With a display, the game opens its window (drag or click to tap, F1 or ` opens the\n"
           "debug console) and runs on the real clock. Without one, or with --headless, it runs\n"
           "the fixed 1/60 s clock with no window for 600 frames unless told otherwise, printing\n"
           "what the game logs.\n"
           "\n"
           "  --headless          no window: the fixed 1/60 s clock, as fast as it goes\n"
           "  --fps N             the fixed clock steps 1/N s (10 to 240, default 60); in the\n"
           "                      window the frames are paced at N a second\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop once S seconds of (unscaled) game time have run\n"
           "  --taps FILE         scripted taps, one 'time x y' per line: seconds of game time,\n"
           "                      screen pixels from the lower left corner; '#' starts a comment\n"
           "                      ('time option NAME' presses a debug option: 'UI popup POPUP_NO_ENERGY';\n"
           "                      'time option NAME = VALUE' sets one: 'Coins = 100')\n"
           "  --autoplay [idle]   the automatic player: looks at the screen as a person would and\n"
           "                      taps the half an enemy is on, fires the super punch when its\n"
           "                      button shows, presses Play and the result screens' buttons,\n"
           "                      closes the no-energy popup and comes back to Play later;\n"
           "                      'idle' works the screens the same way but never fights (to\n"
           "                      lose on purpose). Works beside --taps\n"
           "  --report FILE       on exit, write a JSON report of the run: per level entered its\n"
           "                      number, location, result (win, lose, quit), game seconds,\n"
           "                      enemies, kills, hero health fraction, coins and the saved\n"
           "                      completion after it; the frames run; and a hash of the game at\n"
           "                      exit (hero and enemies, the save's values) to compare two runs.\n"
           "                      A path that cannot be written stops the game at start (exit 2)\n"
           "  --screenshot FILE   draw the frames with OpenGL (offscreen when there is no display\n"
           "                      or with --headless) on the fixed clock, and write the last one as\n"
           "                      a PNG; use with --frames N\n"
           "  --stats             draw with OpenGL and print the median and 95th-percentile draw\n"
           "                      and frame times at the end (waits for the GPU every frame)\n"
           "  --stats-from N      the stats leave out the first N frames (with --frames, a span:\n"
           "                      the start-up and the way into a level left out)\n"
           "  --level N           the lobby's Play enters level N (1 is the first): the save in\n"
           "                      --data-dir, which it needs, is set to N - 1 levels done\n"
           "  --scene NAME        start in this scene instead of the game's start-up (Boot, then\n"
           "                      Loading and Menu); the scenes: " +
           SceneList(53) +
           "\n"
           "  --size WxH          screen size in pixels for the window, the headless run and\n"
           "                      screenshots alike, so a tap file means one place in each\n"
           "                      (default 540x960)\n"
           "  --data-dir DIR      where the preferences store (the save) lives\n"
           "                      (default $XDG_DATA_HOME/sidestrike or ~/.local/share/sidestrike)\n"
           "  --analytics-out FILE\n"
           "                      write what the game sends to its analytics services to FILE,\n"
           "                      one JSON line per delivery\n"
           "  --seed N            seed the random generator (default: from the clock); the same\n"
           "                      seed and taps play a run the same way again\n"
           "  --now \"YYYY-MM-DD HH:MM:SS\"\n"
           "                      on the fixed clock, the calendar starts at this time, read as\n"
           "                      UTC (default: the system's now)\n"
           "  --log-level LEVEL   info, warning, error or none: what reaches standard error\n"
           "  --help              this text\n";
}

// When an option is repeated the later value wins. The rule tying --level to --data-dir is tested
// after the loop, so the two may come in either order.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it as an
        // option. It is taken whatever it looks like, which lets "--seed -5" work. An empty
        // argument counts as a value here; the options that cannot use one refuse it themselves.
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
            // Parsing goes on after --help, so a bad argument later on the line still makes the
            // call fail.
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
            // The mode word is optional: only an exact "idle" is consumed. Any other word is left
            // for the next turn of the loop, where "--autoplay fast" ends as an unknown option
            // "fast".
            if (i + 1 < argc && std::strcmp(argv[i + 1], "idle") == 0) {
                out.autoplayIdle = true;
                ++i;
            }
        } else if (arg == "--report") {
            if (!value(v)) return false;
            // The comma operator sets the message first and then makes false the returned value;
            // the other refusals below use the same form.
            if (!*v) return error = "--report: needs a file name, got an empty one", false;
            out.report = v;
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--stats-from") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.statsFrom) || out.statsFrom < 0)
                return error = "--stats-from: not a frame number: " + std::string(v), false;
        } else if (arg == "--level") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.level) || out.level < 1)
                return error = "--level: not a level number (1 and up): " + std::string(v), false;
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            // from_chars also reads "nan", and NaN is neither below 10 nor above 240, so the range
            // test alone would let it through.
            if (!ParseNumber(v, out.fps) || !std::isfinite(out.fps) || out.fps < 10 || out.fps > 240)
                return error = "--fps: not a frame rate from 10 to 240: " + std::string(v), false;
            // Tells a typed "--fps 60" from the default of the same value.
            out.fpsSet = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            // Zero is accepted but negatives are not, so the default of -1 can only mean that the
            // option was absent.
            if (!ParseNumber(v, out.frames) || out.frames < 0)
                return error = "--frames: not a count: " + std::string(v), false;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            // Infinity would pass the test for negatives, as would NaN, so both are ruled out
            // first.
            if (!ParseNumber(v, out.seconds) || !std::isfinite(out.seconds) || out.seconds < 0)
                return error = "--seconds: not a duration: " + std::string(v), false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) return error = "--seed: not a number: " + std::string(v), false;
            // Zero is a valid seed as well as the default, so the value cannot show whether one
            // was given.
            out.seedSet = true;
        } else if (arg == "--now") {
            if (!value(v)) return false;
            if (!ParseDateTime(v, out.now))
                return error = "--now: expected \"YYYY-MM-DD HH:MM:SS\", got " + std::string(v), false;
            out.nowSet = true;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, out.logLevel))
                return error = "--log-level: unknown level: " + std::string(v), false;
        } else if (arg == "--taps") {
            if (!value(v)) return false;
            if (!*v) return error = "--taps: needs a file name, got an empty one", false;
            out.taps = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            if (!*v) return error = "--screenshot: needs a file name, got an empty one", false;
            out.screenshot = v;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            if (!*v) return error = "--scene: needs a scene name, got an empty one", false;
            out.scene = v;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height))
                return error = "--size: expected WxH, got " + std::string(v), false;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            // Empty would quietly mean the default folder, and with it the player's real save.
            if (!*v) return error = "--data-dir: needs a folder, got an empty one", false;
            out.dataDir = v;
        } else if (arg == "--analytics-out") {
            if (!value(v)) return false;
            if (!*v) return error = "--analytics-out: needs a file name, got an empty one", false;
            out.analyticsOut = v;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // Setting the level writes the save: never the player's own by default.
    if (out.level > 0 && out.dataDir.empty())
        return error = "--level: needs --data-dir, so that the player's own save is not changed", false;
    return true;
}

bool CheckOutputsSpareTheSave(const Options& options, const std::filesystem::path& storeFile,
                              std::string& error) {
    namespace fs = std::filesystem;
    // Through links and ".." alike: the names the store's files have once resolved.
    auto resolved = [](const fs::path& path) {
        // weakly_canonical resolves the part of the path that exists and keeps the rest, so an
        // output not yet created can be compared too. If it reports an error, the path is only
        // tidied as text.
        std::error_code ec;
        fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
        return ec ? path.lexically_normal() : full;
    };
    std::vector<fs::path> store;
    // These suffixes are the ones SQLite gives the files beside a database. Each name is resolved
    // separately, since any of them may be a link of its own.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        store.push_back(resolved(storeFile.string() + suffix));
    // Only the options in this table are compared with the store; another option that writes a
    // file needs a row here.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--report", &options.report},
        {"--analytics-out", &options.analyticsOut},
        {"--screenshot", &options.screenshot},
    };
    for (const auto& [name, path] : outputs) {
        // An empty path means the option was not given, as ParseOptions refuses empty names for
        // these three.
        if (path->empty()) continue;
        const fs::path output = resolved(*path);
        for (const fs::path& file : store) {
            // When the files cannot be compared, for instance because neither exists yet,
            // equivalent returns false instead of throwing, and the resolved names alone decide.
            std::error_code ec;
            // A hard link is the same file under another name.
            if (output != file && !fs::equivalent(output, file, ec)) continue;
            // The message gives the path as typed next to the resolved store file, so a clash
            // through a link can be understood. Only the first clash is reported.
            error = std::string(name) + ": " + *path + " is the save's store (" + file.string() +
                    "); writing it would destroy the save";
            return false;
        }
    }
    return true;
}

}  // namespace sidestrike
