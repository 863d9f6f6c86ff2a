// Runs the built game program as a player or a test machine would: the headless runner with
// scripted and automatic taps, and the offscreen renderer through a screenshot of a known scene.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/json_view.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/app/png_reader.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game program sits next to the test program in bin/.
fs::path GameProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "sidestrike";
}

class SidestrikeTest : public ::testing::Test {
protected:
    SidestrikeTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) /
               ("sidestrike_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SidestrikeTest() override { fs::remove_all(dir_); }

    fs::path File(const std::string& name, const std::string& text = "") {
        const fs::path p = dir_ / name;
        if (!text.empty()) std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs the game with a fresh save folder; a run that outlives the deadline is killed, so a
    // machine whose GL hangs fails the test instead of stalling it. `env` sets (or, empty, unsets)
    // variables of the game's environment.
    RunResult Run(std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {},
                  std::chrono::seconds deadline = std::chrono::seconds(180),
                  const fs::path& program = GameProgram()) {
        RunResult r;
        if (!fs::exists(program)) {
            r.err = "the game program is missing: " + program.string() + " (build the sidestrike target)";
            return r;
        }
        args.insert(args.begin(), {program.string(), "--data-dir", (dir_ / "data").string()});
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            for (const auto& [name, value] : env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + deadline;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }

    fs::path dir_;
};

std::string Describe(const RunResult& r) {
    return "exit " + std::to_string(r.exitCode) + (r.timedOut ? " (killed: it did not finish in time)" : "") +
           "\n--- stdout\n" + r.out + "--- stderr\n" + r.err;
}

TEST_F(SidestrikeTest, HelpExplainsEveryOption) {
    const RunResult r = Run({"--help"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    for (const char* option :
         {"--headless", "--frames", "--seconds", "--taps", "--autoplay", "idle", "--report", "--screenshot",
          "--stats", "--scene", "--size", "--data-dir", "--seed", "--now", "--log-level", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // Each option starts a line of its own, not the tail of the one before.
    for (const char* option : {"--headless", "--report", "--screenshot", "--stats", "--seed", "--help"})
        EXPECT_NE(r.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // The scenes named are the ones there are.
    for (const char* scene : {"Boot", "Loading", "Menu", "DesktopCheck", "DesktopStress1000"})
        EXPECT_NE(r.out.find(scene), std::string::npos) << scene;
    EXPECT_EQ(r.out.find("\"Start\""), std::string::npos) << r.out;
}

TEST_F(SidestrikeTest, ADisplayThatCannotBeOpenedFallsBackToTheHeadlessRunner) {
    const RunResult r = Run({}, {{"DISPLAY", ":31999"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.err.find("the display cannot be opened"), std::string::npos) << Describe(r);
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << Describe(r);
    EXPECT_NE(r.out.find("frames: 600\n"), std::string::npos) << Describe(r);  // the runner's limit
}

TEST_F(SidestrikeTest, BadOptionsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "ten"}, "--frames: not a count: ten"},
        {{"--seconds", "-1"}, "--seconds: not a duration: -1"},
        {{"--size", "540"}, "--size: expected WxH, got 540"},
        {{"--log-level", "loud"}, "--log-level: unknown level: loud"},
        {{"--bogus"}, "unknown option: --bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--headless", "--scene", "Nowhere"}, "no scene named Nowhere"},
        // Empty would quietly mean no taps, or the player's own save folder.
        {{"--taps", ""}, "--taps: needs a file name, got an empty one"},
        {{"--data-dir", ""}, "--data-dir: needs a folder, got an empty one"},
        {{"--report", ""}, "--report: needs a file name, got an empty one"},
        {{"--analytics-out", ""}, "--analytics-out: needs a file name, got an empty one"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << Describe(r);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << Describe(r);
    }
}

TEST_F(SidestrikeTest, HeadlessRunStopsAtTheFramesOrSecondsAsked) {
    RunResult r = Run({"--headless", "--frames", "7"});
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("frames: 7\n"), std::string::npos) << Describe(r);
    r = Run({"--headless", "--seconds", "1.5"});
    EXPECT_NE(r.out.find("frames: 90\n"), std::string::npos) << Describe(r);
}

TEST_F(SidestrikeTest, ScriptedTapsReachTheGameInTheFrameOfTheirTime) {
    const fs::path script =
        File("taps.txt", "# time x y\n0.5 100 200\n\n0.25   10 20   # in time order or not\n");
    const RunResult r =
        Run({"--headless", "--scene", "DesktopCheck", "--frames", "40", "--taps", script.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("tap 0.250 s: 10 20 (frame 15)"), std::string::npos) << Describe(r);
    EXPECT_NE(r.out.find("tap 0.500 s: 100 200 (frame 30)"), std::string::npos) << Describe(r);
    EXPECT_NE(r.err.find("DesktopCheck: touch 0 began at 10, 20 in frame 15"), std::string::npos)
        << Describe(r);
    EXPECT_NE(r.err.find("DesktopCheck: touch 0 began at 100, 200 in frame 30"), std::string::npos)
        << Describe(r);
}

TEST_F(SidestrikeTest, MalformedTapScriptNamesTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;  // after "<file>:"
    };
    const Case cases[] = {
        {"0.5 100\n", "1: expected 'time x y' (seconds, pixels), got '0.5 100'"},
        {"0.1 1 2\nsoon 1 2\n", "2: expected 'time x y' (seconds, pixels), got 'soon 1 2'"},
        {"\n\n0.5 1 2 3\n", "3: expected 'time x y' (seconds, pixels), got '0.5 1 2 3'"},
        {"-1 0 0\n", "1: the time must not be negative, got -1"},
        {"0.5 nan 3\n", "1: expected 'time x y' (seconds, pixels), got '0.5 nan 3'"},
        {"1 option\n", "1: expected 'time option NAME', got '1 option'"},
        {"soon option UI popup X\n", "1: expected 'time option NAME', got 'soon option UI popup X'"},
        {"-2 option UI popup X\n", "1: the time must not be negative, got -2"},
        {"1 option Coins =\n", "1: expected 'time option NAME = VALUE', got '1 option Coins ='"},
        {"1 option = 100\n", "1: expected 'time option NAME = VALUE', got '1 option = 100'"},
        {"0.5 1e39 3\n", "1: expected 'time x y' (seconds, pixels), got '0.5 1e39 3'"},  // no float
        {std::string("0.5 1\0 3\n", 9), "1: expected 'time x y' (seconds, pixels), got '0.5 1\\x00 3'"},
        {"0.5 " + std::string(100000, '7') + "x 3\n", "1: expected 'time x y' (seconds, pixels), got '0.5 " +
                                                          std::string(76, '7') + "... (100007 bytes)'"},
    };
    for (const Case& c : cases) {
        const fs::path script = File("bad.txt", c.text);
        const RunResult r = Run({"--headless", "--frames", "1", "--taps", script.string()});
        EXPECT_EQ(r.exitCode, 2) << Describe(r);
        EXPECT_NE(r.err.find(script.string() + ":" + c.message), std::string::npos) << Describe(r);
    }
    const RunResult missing = Run({"--headless", "--taps", (dir_ / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 2) << Describe(missing);
    EXPECT_NE(missing.err.find("--taps: " + (dir_ / "none.txt").string() + ": cannot open the tap script"),
              std::string::npos)
        << Describe(missing);
    const RunResult folder = Run({"--headless", "--taps", dir_.string()});
    EXPECT_EQ(folder.exitCode, 2) << Describe(folder);
    EXPECT_NE(folder.err.find("--taps: " + dir_.string() + ": is a folder, not a tap script"),
              std::string::npos)
        << Describe(folder);
}

TEST_F(SidestrikeTest, ATapScriptMayStartWithAByteOrderMark) {
    const fs::path script = File("bom.txt",
                                 "\xEF\xBB\xBF"
                                 "0.25 10 20\n");
    const RunResult r =
        Run({"--headless", "--scene", "DesktopCheck", "--frames", "20", "--taps", script.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("tap 0.250 s: 10 20 (frame 15)"), std::string::npos) << Describe(r);
}

TEST_F(SidestrikeTest, TheGameSaysWhereItsDataIsAndACopyWithoutDataRefusesToStart) {
    RunResult r = Run({"--headless", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    // In its build tree, without assets/ beside it, the program reads the source tree's.
    EXPECT_NE(r.err.find("Boot: game data from "), std::string::npos) << Describe(r);

    // A copy elsewhere must not quietly read the build machine's files.
    const fs::path copy = dir_ / "copy" / "sidestrike";
    fs::create_directories(copy.parent_path());
    std::error_code ec;
    fs::create_hard_link(GameProgram(), copy, ec);
    if (ec) fs::copy_file(GameProgram(), copy);
    r = Run({"--headless", "--frames", "1"}, {}, std::chrono::seconds(180), copy);
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_NE(
        r.err.find("Boot: no game data: " + (copy.parent_path() / "assets").string() + " is not a folder"),
        std::string::npos)
        << Describe(r);
}

TEST_F(SidestrikeTest, TheHeadlessScreenIsTheWindowsSoATapFileMeansOnePlace) {
    RunResult r = Run({"--headless", "--scene", "DesktopCheck", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("screen 540 x 960\n"), std::string::npos) << Describe(r);
    r = Run({"--headless", "--scene", "DesktopCheck", "--frames", "1", "--size", "270x480"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("screen 270 x 480\n"), std::string::npos) << Describe(r);
}

TEST_F(SidestrikeTest, AReportPathThatCannotBeWrittenStopsTheGameBeforeTheRun) {
    const std::string path = (dir_ / "no" / "such" / "r.json").string();
    const RunResult r = Run({"--headless", "--frames", "60", "--report", path});
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_NE(r.err.find("cannot write " + path), std::string::npos) << Describe(r);
    EXPECT_EQ(r.out.find("frames:"), std::string::npos) << Describe(r);
}

// What the tables and templates say is checked at start: a level the game could never play stops
// it there (exit 2, the file named), not with an error line every frame of the run.
TEST_F(SidestrikeTest, DataTheGameCannotPlayStopsItAtStart) {
    const fs::path copy = dir_ / "copy" / "sidestrike";
    fs::create_directories(copy.parent_path());
    std::error_code ec;
    fs::create_hard_link(GameProgram(), copy, ec);
    if (ec) fs::copy_file(GameProgram(), copy);
    const fs::path assets = copy.parent_path() / "assets";
    struct Case {
        const char* file;
        std::string from, to;  // empty `from`: the whole file
        const char* line;
    };
    const Case cases[] = {
        {"tables/levels.json", "",
         R"({"type": "TableProgression", "levels": [{"levelIndex": 0, "location": 0,
             "waves": [{"waveIndex": 0, "enemiesOnLevel": -3}]}]})",
         "tables/levels: level 1 (levels[0]) wave 0: enemiesOnLevel -3 is outside 0 to 1000"},
        {"templates/hero.json", "\"_value\": 120", "\"_value\": 0",
         "assets/templates/hero.json: Character _health 0: a fighter needs a finite health of at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(assets);
        fs::copy(fs::path(SIDESTRIKE_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        std::string text = c.to;
        if (!c.from.empty()) {
            text = ReadFile(assets / c.file);
            ASSERT_NE(text.find(c.from), std::string::npos);
            text.replace(text.find(c.from), c.from.size(), c.to);
        }
        std::ofstream(assets / c.file, std::ios::trunc) << text;
        const RunResult r = Run({"--headless", "--frames", "60"}, {}, std::chrono::seconds(180), copy);
        EXPECT_EQ(r.exitCode, 2) << Describe(r);
        EXPECT_NE(r.err.find(c.line), std::string::npos) << Describe(r);
        EXPECT_EQ(r.out.find("frames:"), std::string::npos) << Describe(r);
    }
}

// An output naming the save's store or a companion of it, by any path, is refused before anything
// is written: the save stays byte for byte.
TEST_F(SidestrikeTest, AnOutputThatIsTheSaveIsRefusedAndTheSaveKept) {
    RunResult r = Run({"--headless", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const fs::path store = dir_ / "data" / "prefs.db";
    ASSERT_TRUE(fs::exists(store));
    fs::create_symlink(store, dir_ / "link.json");
    const std::string saved = ReadFile(store);
    struct Case {
        const char* option;
        std::string path;
    };
    const Case cases[] = {
        {"--report", store.string()},
        {"--report", (dir_ / "data" / ".." / "data" / "prefs.db-wal").string()},
        {"--analytics-out", (dir_ / "data" / "prefs.db-shm").string()},
        {"--screenshot", store.string()},
        {"--report", (dir_ / "link.json").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        r = Run({"--headless", "--frames", "1", c.option, c.path});
        EXPECT_EQ(r.exitCode, 2) << Describe(r);
        EXPECT_NE(r.err.find(std::string(c.option) + ": " + c.path + " is the save's store"),
                  std::string::npos)
            << Describe(r);
        EXPECT_EQ(ReadFile(store), saved);
    }
}

// The report is written whole at the end: a run that stops at start keeps the earlier one.
TEST_F(SidestrikeTest, ARunThatFailsLeavesAnEarlierReportAsItWas) {
    const fs::path report = File("r.json", "{\"earlier\": true}");
    const RunResult r = Run({"--headless", "--scene", "Nowhere", "--report", report.string()});
    EXPECT_EQ(r.exitCode, 2) << Describe(r);
    EXPECT_EQ(ReadFile(report), "{\"earlier\": true}");
    EXPECT_FALSE(fs::exists(report.string() + ".part"));
}

// The renderer itself: the known scene drawn offscreen and read back from the PNG.
TEST_F(SidestrikeTest, ScreenshotOfTheKnownSceneHasItsColours) {
    const fs::path png = dir_ / "check.png";
    const RunResult r = Run({"--headless", "--scene", "DesktopCheck", "--frames", "3", "--size", "270x480",
                             "--screenshot", png.string()});
    ASSERT_EQ(r.exitCode, 0) << "the offscreen renderer did not run (no usable OpenGL 3.3 through EGL?)\n"
                             << Describe(r);
    const PngImage image = PngImage::Read(png.string());
    ASSERT_EQ(image.width, 270);
    ASSERT_EQ(image.height, 480);

    struct Probe {
        const char* what;
        float x, y;  // fractions of the screen from the lower left
        int r, g, b;
        int tolerance;
    };
    // The camera stands 10 units back with a 60-degree view: at depth 10 a unit is 1/11.55 of
    // the height and 1/6.5 of the width.
    const Probe probes[] = {
        {"background", 0.05f, 0.5f, 0, 0, 64, 1},
        {"particles of a system shrunk to nothing", 0.0846f, 0.526f, 0, 0, 64, 1},
        {"unlit red cube", 0.2536f, 0.6039f, 255, 0, 0, 1},
        {"green sphere lit head-on", 0.7464f, 0.6039f, 0, 255, 0, 2},
        {"half-dissolved white quad", 0.5f, 0.474f, 128, 128, 159, 2},
        {"cube beyond the fog's end", 0.5f, 0.7706f, 128, 128, 128, 2},
        {"yellow panel", 0.25f, 0.1f, 255, 255, 0, 1},
        {"white panel in a group at half alpha", 0.75f, 0.1f, 128, 128, 159, 2},
        {"magenta inside its mask", 0.15f, 0.25f, 255, 0, 255, 1},
        {"magenta outside its mask", 0.35f, 0.25f, 0, 0, 64, 1},
        {"filled half of a half-filled image", 0.6f, 0.25f, 0, 255, 255, 1},
        {"empty half of a half-filled image", 0.9f, 0.25f, 0, 0, 64, 1},
        {"quarter of a radial fill", 0.42f, 0.34f, 255, 128, 0, 2},
        {"rest of a radial fill, lower right", 0.58f, 0.34f, 0, 0, 64, 1},
        {"rest of a radial fill, upper left", 0.42f, 0.40f, 0, 0, 64, 1},
        {"raw image of a camera's render texture", 0.17f, 0.37f, 64, 128, 0, 1},
    };
    for (const Probe& p : probes) {
        const int x = static_cast<int>(p.x * 270), y = static_cast<int>(p.y * 480);
        const uint8_t* px = image.AtScreen(x, y);
        EXPECT_NEAR(px[0], p.r, p.tolerance) << p.what << " at " << x << ", " << y;
        EXPECT_NEAR(px[1], p.g, p.tolerance) << p.what << " at " << x << ", " << y;
        EXPECT_NEAR(px[2], p.b, p.tolerance) << p.what << " at " << x << ", " << y;
    }

    // The title is drawn through the font: white strokes over part of its band, not all of it.
    int white = 0, total = 0;
    for (int y = static_cast<int>(0.85f * 480); y < static_cast<int>(0.95f * 480); ++y)
        for (int x = 13; x < 257; ++x, ++total) {
            const uint8_t* px = image.AtScreen(x, y);
            if (px[0] > 200 && px[1] > 200 && px[2] > 200) ++white;
        }
    EXPECT_GT(white, total / 20) << "no text in the title band";
    EXPECT_LT(white, total / 2) << "the title band is a block, not letters";
    EXPECT_NE(r.out.find("screenshot " + png.string() + " (270 x 480)"), std::string::npos) << Describe(r);
}

// A tap line presses buttons: one naming a toggle or a number field says so instead of doing
// nothing.
TEST_F(SidestrikeTest, AnOptionLineNamingAnOptionThatIsNoButtonIsAnErrorLine) {
    const fs::path script =
        File("taps.txt", "2 option Ad SDK rewarded fill\n2 option Ad SDK show error code\n");
    const RunResult r = Run({"--headless", "--taps", script.string(), "--frames", "150"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    for (const char* name : {"Ad SDK rewarded fill", "Ad SDK show error code"})
        EXPECT_NE(r.err.find("tap script: debug option '" + std::string(name) + "' is not a button"),
                  std::string::npos)
            << Describe(r);
}

// An option line presses a developer option at its time: here the no-energy popup over the dimmed
// lobby, centred, with its text and its close button. Past the first fight, whose prompts dim the
// screen above every popup.
TEST_F(SidestrikeTest, OptionLinesPressDebugOptionsAndAnUnknownOneIsAnErrorLine) {
    const fs::path script =
        File("taps.txt", "6 option UI popup POPUP_NO_ENERGY\n6.5 option No such option\n");
    const fs::path png = dir_ / "popup.png";
    const RunResult r = Run({"--headless", "--level", "3", "--taps", script.string(), "--frames", "420",
                             "--screenshot", png.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("option 6.000 s: UI popup POPUP_NO_ENERGY (frame 360)"), std::string::npos)
        << Describe(r);
    EXPECT_NE(r.err.find("showing popup: POPUP_NO_ENERGY"), std::string::npos) << Describe(r);
    EXPECT_NE(r.err.find("tap script: no debug option named 'No such option'"), std::string::npos)
        << Describe(r);

    const PngImage image = PngImage::Read(png.string());
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    const uint8_t* panel = image.AtScreen(100, 480);
    EXPECT_NEAR(panel[0], 0x1E, 2);
    EXPECT_NEAR(panel[1], 0x24, 2);
    EXPECT_NEAR(panel[2], 0x30, 2);
    const uint8_t* button = image.AtScreen(175, 365);
    EXPECT_NEAR(button[0], 107, 2);
    EXPECT_NEAR(button[1], 115, 2);
    EXPECT_NEAR(button[2], 128, 2);
    // The scene around the panel shows through the backdrop at 0.4 of its light.
    const uint8_t* dimmed = image.AtScreen(20, 900);
    for (int channel = 0; channel < 3; ++channel) EXPECT_LT(dimmed[channel], 110) << channel;
    EXPECT_GT(dimmed[0] + dimmed[1] + dimmed[2], 30);
    // The close label is drawn: light strokes inside the button.
    int light = 0;
    for (int y = 350; y < 380; ++y)
        for (int x = 160; x < 380; ++x)
            if (image.AtScreen(x, y)[0] > 200) ++light;
    EXPECT_GT(light, 50) << "no label on the close button";
}

// The window mid-fight: level 1 at a frame where two enemies close in on the hero from the right.
// The square screen shows more of the street than the portrait one, where a hero's foes stand at the
// screen's edges. Things are told apart by their colours: the hero's blue clothes, the orange of the
// level's fighters, the grey street and the HUD's dark counters and yellow coin.
TEST_F(SidestrikeTest, ScreenshotMidFightShowsTheStreetTheHeroAnEnemyAndTheHud) {
    const fs::path png = dir_ / "fight.png";
    const RunResult r = Run({"--headless", "--autoplay", "--seed", "7", "--size", "960x960", "--frames",
                             "500", "--screenshot", png.string(), "--log-level", "none"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const PngImage image = PngImage::Read(png.string());
    ASSERT_EQ(image.width, 960);
    ASSERT_EQ(image.height, 960);
    const auto is = [](const uint8_t* p, int r, int g, int b, int tolerance) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
               std::abs(p[2] - b) <= tolerance;
    };
    const auto heroBlue = [](const uint8_t* p) {
        return p[2] >= 120 && p[2] >= 1.6 * p[0] && p[2] >= 1.4 * p[1];
    };
    const auto fighterOrange = [](const uint8_t* p) {
        return p[0] >= 80 && p[0] >= 1.3 * p[1] && p[1] >= 1.25 * p[2] && p[2] < 100;
    };

    // The pavement and the road below it, across the screen.
    for (int x : {100, 300, 650}) {
        EXPECT_TRUE(is(image.AtScreen(x, 350), 148, 155, 160, 12)) << "pavement at " << x;
        EXPECT_TRUE(is(image.AtScreen(x, 160), 83, 90, 102, 12)) << "road at " << x;
    }
    // The people stand in the band from the pavement to head height: per column, what is there.
    std::vector<int> hero(960), enemy(960);
    for (int y = 280; y < 660; ++y)
        for (int x = 0; x < 960; ++x) {
            const uint8_t* p = image.AtScreen(x, y);
            if (heroBlue(p)) ++hero[x];
            if (fighterOrange(p)) ++enemy[x];
        }
    int heroNearTheMiddle = 0;
    for (int x = 330; x < 630; ++x) heroNearTheMiddle += hero[x];
    EXPECT_GT(heroNearTheMiddle, 300) << "no hero in the middle of the street";
    // Enemies: runs of columns with their colour, apart from each other.
    std::vector<int> bodies;
    for (int x = 0, start = -1, pixels = 0; x <= 960; ++x) {
        if (x < 960 && enemy[x] > 0) {
            if (start < 0) start = x, pixels = 0;
            pixels += enemy[x];
        } else if (start >= 0) {
            if (pixels > 500) bodies.push_back(pixels);
            start = -1;
        }
    }
    EXPECT_GE(bodies.size(), 1u) << "no enemy on the street";
    // The HUD: the coin counter's yellow coin and the dark panels of the counters along the top.
    int coin = 0, panel = 0;
    for (int y = 840; y < 960; ++y)
        for (int x = 0; x < 960; ++x) {
            const uint8_t* p = image.AtScreen(x, y);
            if (p[0] > 230 && p[1] > 170 && p[1] < 225 && p[2] < 90) ++coin;
            if (is(p, 30, 36, 48, 4)) ++panel;
        }
    EXPECT_GT(coin, 800) << "no coin counter";
    EXPECT_GT(panel, 5000) << "no counter panels";
}

TEST_F(SidestrikeTest, ScreenshotWithNoFrameDrawnIsAnError) {
    const RunResult r = Run({"--headless", "--frames", "0", "--screenshot", (dir_ / "none.png").string()});
    EXPECT_EQ(r.exitCode, 1) << Describe(r);
    EXPECT_NE(r.err.find("no frame was drawn"), std::string::npos) << Describe(r);
}

// What the game sends to its analytics services, as the runner writes it, and the start counter.
TEST_F(SidestrikeTest, AnalyticsOutHoldsTheStartUpEventsAndTheSaveCountsEachStart) {
    const fs::path events = dir_ / "ev.jsonl";
    const RunResult r = Run({"--headless", "--frames", "400", "--analytics-out", events.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.err.find("FBRC-AA: getting value from backend"), std::string::npos) << Describe(r);

    std::istringstream lines(ReadFile(events));
    std::string line, loadingStart, loadingFinish, progression;
    while (std::getline(lines, line)) {
        if (line.find(R"("service":"AppEvents","kind":"event","name":"Loading_start")") != std::string::npos)
            loadingStart = line;
        if (line.find(R"("service":"AppEvents","kind":"event","name":"Loading_finish")") != std::string::npos)
            loadingFinish = line;
        if (line.find(R"("service":"DesignAnalytics","kind":"progression","name":"Start")") !=
            std::string::npos)
            progression = line;
    }
    for (const std::string* event : {&loadingStart, &loadingFinish}) {
        EXPECT_NE(event->find(R"("ab_group":"2")"), std::string::npos) << *event;
        EXPECT_NE(event->find(R"("level_start_interstitial":"5")"), std::string::npos) << *event;
    }
    EXPECT_NE(loadingStart.find(R"x("location_name":"no_location(loading_screen)")x"), std::string::npos)
        << loadingStart;
    EXPECT_NE(progression.find(R"("level":"level_1","location":"LOCATION_1_Downtown")"), std::string::npos)
        << progression;

    auto stored = [&](const char* key) {
        auto store = engine::SqlitePrefsStore::Open(dir_ / "data" / "prefs.db");
        return store ? store->Get(key) : std::nullopt;
    };
    EXPECT_EQ(stored("abGroupSprint20"), engine::PrefValue(std::string(R"({"m_Value":1})")));
    EXPECT_EQ(stored("SessionsCount"), engine::PrefValue(1));
    ASSERT_EQ(Run({"--headless", "--frames", "60"}).exitCode, 0);
    EXPECT_EQ(stored("SessionsCount"), engine::PrefValue(2));

    const RunResult bad =
        Run({"--headless", "--frames", "1", "--analytics-out", (dir_ / "no/such.jsonl").string()});
    EXPECT_EQ(bad.exitCode, 2) << Describe(bad);
    EXPECT_NE(bad.err.find("cannot write the analytics file"), std::string::npos) << Describe(bad);
}

// A run's report, parsed.
engine::JsonDocument Report(const fs::path& path) {
    return engine::JsonDocument::Parse(ReadFile(path), path.string());
}

TEST_F(SidestrikeTest, TheSameSeedAndTapsPlayTheSameRun) {
    std::string hashes[2];
    for (std::string& hash : hashes) {
        fs::remove_all(dir_ / "data");
        const fs::path report = dir_ / "r.json";
        const RunResult r = Run({"--headless", "--autoplay", "--seconds", "40", "--seed", "7", "--report",
                                 report.string(), "--log-level", "none"});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        const auto doc = Report(report);
        const auto levels = doc.root().Find("levels");
        ASSERT_TRUE(levels && levels->size() >= 1) << ReadFile(report);
        EXPECT_EQ((*levels)[0].Find("level")->GetInt(), 1) << ReadFile(report);
        EXPECT_EQ((*levels)[0].Find("location")->GetInt(), 0) << ReadFile(report);
        EXPECT_GT((*levels)[0].Find("enemies")->GetInt(), 0) << ReadFile(report);
        EXPECT_EQ(doc.root().Find("frames")->GetInt(), 2400) << ReadFile(report);
        hash = doc.root().Find("hash")->GetString();
        EXPECT_EQ(hash.size(), 16u);
        EXPECT_NE(r.out.find("hash " + hash + "\n"), std::string::npos) << Describe(r);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(SidestrikeTest, TheAutomaticPlayerWinsLevelOneAndTheSaveKeepsTheCompletion) {
    const fs::path report = dir_ / "r.json";
    RunResult r = Run({"--headless", "--autoplay", "--seconds", "120", "--seed", "7", "--report",
                       report.string(), "--log-level", "warning"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    auto doc = Report(report);
    const auto first = (*doc.root().Find("levels"))[0];
    EXPECT_EQ(first.Find("level")->GetInt(), 1) << ReadFile(report);
    EXPECT_EQ(first.Find("result")->GetString(), "win") << ReadFile(report);
    EXPECT_EQ(first.Find("kills")->GetInt(), first.Find("enemies")->GetInt()) << ReadFile(report);
    EXPECT_EQ(first.Find("completion")->GetInt(), 1) << ReadFile(report);
    const int64_t saved = doc.root().Find("completion")->GetInt();
    // Each level's coins are what the wallet gained in it, the street's and the win screen's. The
    // menu pays quest rewards and takes talent upgrades between levels, so the saved wallet is
    // checked to hold coins, not to be the levels' sum.
    EXPECT_GT(first.Find("coins")->GetInt(), 0) << ReadFile(report);
    auto store = engine::SqlitePrefsStore::Open(dir_ / "data" / "prefs.db");
    ASSERT_TRUE(store);
    const auto coins = store->Get("COINS");
    ASSERT_TRUE(coins) << ReadFile(report);
    EXPECT_NE(*coins, engine::PrefValue("{\"m_Value\":0}")) << ReadFile(report);
    store.reset();

    // A fresh start of the game on the same save reads the completion back from the store.
    r = Run({"--headless", "--frames", "10", "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(Report(report).root().Find("completion")->GetInt(), saved) << ReadFile(report);
}

// The hero's foes must strike back for an idle hero to lose: enable once they attack.
TEST_F(SidestrikeTest, AnIdlePlayerLosesLevelTwoThroughTheReviveOfferAndKeepsTheCompletion) {
    const fs::path report = dir_ / "r.json";
    // Long enough to win level 1, too short to end level 2.
    RunResult r = Run({"--headless", "--autoplay", "--seconds", "45", "--seed", "7", "--report",
                       report.string(), "--log-level", "warning"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    ASSERT_EQ((*Report(report).root().Find("levels"))[0].Find("result")->GetString(), "win")
        << ReadFile(report);
    ASSERT_EQ(Report(report).root().Find("completion")->GetInt(), 1) << ReadFile(report);

    r = Run(
        {"--headless", "--autoplay", "idle", "--seconds", "60", "--seed", "7", "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const auto doc = Report(report);
    const auto first = (*doc.root().Find("levels"))[0];
    EXPECT_EQ(first.Find("level")->GetInt(), 2) << ReadFile(report);
    EXPECT_EQ(first.Find("result")->GetString(), "lose") << ReadFile(report);
    EXPECT_EQ(first.Find("kills")->GetInt(), 0) << ReadFile(report);
    EXPECT_EQ(first.Find("completion")->GetInt(), 1) << ReadFile(report);
    // The first session never offers a revive; this one does, and the idle player declines it.
    const size_t offer = r.err.find("showing popup: POPUP_REVIVE"),
                 declined = r.err.find("PopupRevive: False"), result = r.err.find("->GAME_DEFEAT_RESULT");
    EXPECT_NE(offer, std::string::npos) << Describe(r);
    EXPECT_NE(declined, std::string::npos) << Describe(r);
    EXPECT_NE(result, std::string::npos) << Describe(r);
    EXPECT_LT(offer, declined) << Describe(r);
    EXPECT_LT(declined, result) << Describe(r);
}

}  // namespace

namespace {

TEST_F(SidestrikeTest, AGivenAbilityIsSavedSelectedAndInTheLevelsLoadout) {
    // The first tap on Play collects the first quest's reward; a later one plays.
    const fs::path script =
        File("taps.txt", "4 option Give ability VAMPIRE\n5 270 211\n7 270 211\n9 270 211\n");
    const fs::path report = dir_ / "r.json";
    const RunResult r = Run({"--headless", "--level", "2", "--seconds", "15", "--taps", script.string(),
                             "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.err.find("Test: give VAMPIRE"), std::string::npos) << Describe(r);
    const auto doc = Report(report);
    const auto levels = doc.root().Find("levels");
    ASSERT_TRUE(levels && levels->size() >= 1) << ReadFile(report);
    const auto loadout = (*levels)[0].Find("loadout");
    ASSERT_TRUE(loadout) << ReadFile(report);
    std::vector<std::string> ids;
    for (size_t i = 0; i < loadout->size(); ++i) ids.push_back((*loadout)[i].GetString());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "VAMPIRE"), ids.end()) << ReadFile(report);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "COMBO_COUNTER"), ids.end()) << ReadFile(report);
    auto store = engine::SqlitePrefsStore::Open(dir_ / "data" / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("SELECTED_ABILITY"), engine::PrefValue(R"({"m_Value":3})"));
}

}  // namespace

namespace {

// The super punch fires the given superpower: it is pressed, and the level's report lists it.
TEST_F(SidestrikeTest, AGivenSuperpowerIsFiredByThePlayerAndListedInTheLevelsReport) {
    struct Case {
        const char* id;
        std::vector<std::string> lines;
    } cases[] = {
        {"DEEP_FREEZE", {"LogToAmp Super_power_button_pressed"}},
        {"TORNADO", {"LogToAmp Super_power_button_pressed", "specialObject: 0", ", and i am flying!"}},
        {"BLINK", {"LogToAmp Super_power_button_pressed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const fs::path script = File("taps.txt", std::string("4 option Give superpower ") + c.id + "\n");
        const fs::path report = dir_ / "r.json";
        const RunResult r = Run({"--headless", "--level", "2", "--autoplay", "--seconds", "14", "--taps",
                                 script.string(), "--report", report.string()});
        ASSERT_EQ(r.exitCode, 0) << Describe(r);
        for (const std::string& line : c.lines)
            EXPECT_NE(r.err.find(line), std::string::npos) << line << Describe(r);
        const auto doc = Report(report);
        const auto levels = doc.root().Find("levels");
        ASSERT_TRUE(levels && levels->size() >= 1) << ReadFile(report);
        const auto superpowers = (*levels)[0].Find("superpowers");
        ASSERT_TRUE(superpowers) << ReadFile(report);
        ASSERT_GE(superpowers->size(), 1u) << ReadFile(report);
        EXPECT_EQ((*superpowers)[0].GetString(), c.id) << ReadFile(report);
    }
    auto store = engine::SqlitePrefsStore::Open(dir_ / "data" / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("TORNADO_FIRST_LAUNCH"), engine::PrefValue(1));
}

}  // namespace

namespace {

// "= VALUE" sets a number, toggle or choice of the console; a value it cannot take is an error line.
TEST_F(SidestrikeTest, OptionLinesWithAValueSetTheOptionAndAWrongValueIsAnErrorLine) {
    const fs::path script = File("taps.txt",
                                 "2 option Coins = 100\n"
                                 "2 option Ability = VAMPIRE\n"
                                 "2 option IsAlwaysFill = on\n"
                                 "2.5 option Coins = many\n"
                                 "2.5 option IsAlwaysFill = maybe\n"
                                 "2.5 option GoToGame = 1\n"
                                 "2.5 option No such option = 1\n");
    const RunResult r = Run({"--headless", "--level", "3", "--taps", script.string(), "--frames", "180"});
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_NE(r.out.find("option 2.000 s: Coins = 100 (frame 120)"), std::string::npos) << Describe(r);
    for (const char* line : {"tap script: debug option 'Coins' takes a number, got 'many'",
                             "tap script: debug option 'IsAlwaysFill' takes on or off, got 'maybe'",
                             "tap script: debug option 'GoToGame' takes no value",
                             "tap script: no debug option named 'No such option'"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << Describe(r);
    EXPECT_EQ(r.err.find("debug option 'Ability'"), std::string::npos) << Describe(r);
    auto store = engine::SqlitePrefsStore::Open(dir_ / "data" / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("COINS"), engine::PrefValue(R"({"m_Value":100})"));
}

}  // namespace
