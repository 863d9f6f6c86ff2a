/*
 * Checks the start level twice: as an option the parser reads or refuses, and as the level a whole
 * headless session really plays. The second test drives the session frame by frame with the
 * automatic player until it is done, then reads the level entered from its report. The engine's
 * log and asset root are reached through static calls, so the test sets them up before the session
 * starts.
 */
#include "app/sidestrike/start_level.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/sidestrike/game_session.h"
#include "app/sidestrike/options.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "tests/app/sidestrike/parse_args.h"

namespace sidestrike {
namespace {

namespace fs = std::filesystem;

bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
    return ParseArgs(std::move(args), out, error);
}

TEST(StartLevelTest, TheLevelAndTheStatsSpanAreReadAndBadValuesRefused) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        Parse({"--level", "4", "--data-dir", "/tmp/x", "--stats", "--stats-from", "300"}, options, error))
        << error;
    EXPECT_EQ(options.level, 4);
    EXPECT_EQ(options.statsFrom, 300);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        // The level is written into the save: never the player's own one by default.
        {{"--level", "3"}, "--level: needs --data-dir"},
        {{"--level", "0", "--data-dir", "/tmp/x"}, "--level: not a level number"},
        {{"--level", "two", "--data-dir", "/tmp/x"}, "--level: not a level number"},
        {{"--stats-from", "-5"}, "--stats-from: not a frame number"},
        {{"--stats-from"}, "--stats-from needs a value"},
    };
    for (const Case& c : cases) {
        Options o;
        std::string e;
        EXPECT_FALSE(Parse(c.args, o, e)) << c.args.front();
        // Matched as a part of the error, so the parser may say more around it; the fresh `o` and
        // `e` keep one case's result out of the next.
        EXPECT_NE(e.find(c.message), std::string::npos) << e;
    }
}

// A fresh save set to level 3 is entered as level 3 through the lobby's Play, with no first-session
// tutorial and no wipe of an old player's save.
TEST(StartLevelTest, TheLobbysPlayEntersTheLevelAsked) {
    engine::Assets::SetFallbackRoot(fs::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    // The process id keeps test programs running side by side apart; the removal below clears a
    // folder left under a reused id, which would not be a fresh save.
    const fs::path data = fs::temp_directory_path() / ("start_level_test_" + std::to_string(getpid()));
    fs::remove_all(data);
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.seedSet = true;
    options.dataDir = data.string();
    options.level = 3;
    // At 1/60 s a frame this is 720 frames, within which the player must get from the lobby into
    // the level.
    options.seconds = 12;
    options.logLevel = engine::LogLevel::None;
    engine::Log::SetEcho(false);
    // Lines logged earlier in this process would otherwise be searched for the wipe message below.
    engine::Log::Clear();
    {
        // Declared before the Application, so destroyed after it; the block ends both before the
        // save folder is deleted.
        GameSession session(options);
        engine::Application app;
        engine::Screen::SetResolution(options.width, options.height);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        app.SetFrameTime(1.0 / 60.0);
        while (!session.Done(-1)) {
            // One frame ahead of the clock, by the same step given to SetFrameTime: change both
            // together.
            session.BeforeFrame(engine::Time::unscaledTime() + 1.0 / 60.0, 540, 960);
            app.Step();
            session.AfterFrame();
        }
        // Asserted first, because front() on an empty list is undefined.
        ASSERT_FALSE(session.report().levels().empty());
        EXPECT_EQ(session.report().levels().front().level, 3);
        for (const auto& line : engine::Log::Lines())
            EXPECT_EQ(line.text.find("the save is wiped"), std::string::npos) << line.text;
        app.Quit();
    }
    engine::Log::SetEcho(true);
    fs::remove_all(data);
}

}  // namespace
}  // namespace sidestrike
