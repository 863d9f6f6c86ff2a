#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/sidestrike/game_session.h"
#include "app/sidestrike/options.h"
#include "app/sidestrike/run_report.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "game/combat/attack_type.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/level_script.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"
#include "tests/app/sidestrike/parse_args.h"

namespace sidestrike {
namespace {

namespace fs = std::filesystem;

bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
    return ParseArgs(std::move(args), out, error);
}

TEST(FrameRateOptionTest, TheFixedClockRateIsReadAndBadRatesAreRefusedByName) {
    Options defaults;
    std::string error;
    ASSERT_TRUE(Parse({}, defaults, error)) << error;
    EXPECT_EQ(defaults.fps, 60);
    EXPECT_FALSE(defaults.fpsSet);

    for (const char* good : {"10", "25", "29.97", "240"}) {
        Options o;
        ASSERT_TRUE(Parse({"--fps", good}, o, error)) << good << ": " << error;
        EXPECT_DOUBLE_EQ(o.fps, std::stod(good));
        EXPECT_TRUE(o.fpsSet);
    }
    for (const char* bad : {"9.99", "241", "0", "-30", "thirty", "25fps", "", "nan", "inf"}) {
        Options o;
        std::string e;
        EXPECT_FALSE(Parse({"--fps", bad}, o, e)) << bad;
        EXPECT_EQ(e.rfind("--fps:", 0), 0u) << e;
    }
    Options o;
    std::string e;
    EXPECT_FALSE(Parse({"--fps"}, o, e));
    EXPECT_NE(e.find("--fps"), std::string::npos) << e;
}

// A level played in this process as the runner plays it: a fresh save at `level`, the automatic
// player, the fixed clock at 1/fps s, until the level's result shows and `after` seconds more
// have run (or `limit` seconds of game time). `eachFrame` runs before every frame.
struct Played {
    RunReport::Level level;
    bool resultSeen = false;
    bool coinCounterAfterResult = false;  // the level's money counter came after its result
};

Played PlayLevel(double fps, bool idle, double after, const std::function<void()>& eachFrame = {},
                 double limit = 150, const std::string& taps = {}) {
    engine::Assets::SetFallbackRoot(fs::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    const fs::path data =
        fs::temp_directory_path() / ("frame_rate_test_" + std::to_string(getpid()) + "_" +
                                     std::to_string(static_cast<int>(fps)) + (idle ? "_idle" : ""));
    fs::remove_all(data);
    Options options;
    options.headless = true;
    // A tap file plays alone: the automatic player would tap beside it.
    options.autoplay = taps.empty();
    options.autoplayIdle = idle;
    options.taps = taps;
    options.seed = 7;
    options.seedSet = true;
    options.dataDir = data.string();
    options.level = 1;
    options.seconds = limit;
    options.fps = fps;
    options.logLevel = engine::LogLevel::None;
    engine::Log::SetEcho(false);
    Played played;
    {
        GameSession session(options);
        engine::Application app;
        engine::Screen::SetResolution(options.width, options.height);
        std::string error;
        EXPECT_TRUE(session.Start(error)) << error;
        app.SetFrameTime(1.0 / fps);
        double resultAt = -1;
        while (!session.Done(-1)) {
            if (eachFrame) eachFrame();
            session.BeforeFrame(engine::Time::unscaledTime() + 1.0 / fps, 540, 960);
            app.Step();
            session.AfterFrame();
            const auto& levels = session.report().levels();
            if (resultAt < 0 && !levels.empty() && levels.front().result != "quit")
                resultAt = engine::Time::unscaledTime();
            if (resultAt >= 0)
                if (auto* ui = engine::FindObjectOfType<Orvik::UI::UIManager>();
                    ui && ui->CurrentComposition() == Orvik::UI::Composition::GAME_ONLY_MONEY_COUNTER)
                    played.coinCounterAfterResult = true;
            if (resultAt >= 0 && engine::Time::unscaledTime() - resultAt >= after) break;
        }
        played.resultSeen = resultAt >= 0;
        if (!session.report().levels().empty()) played.level = session.report().levels().front();
        app.Quit();
    }
    engine::Log::SetEcho(true);
    fs::remove_all(data);
    return played;
}

// The phone drops to 30 frames a second and below: the fight must come out the same.
TEST(FrameRateTest, LevelOneIsWonWithEveryEnemyKilledAtTwentyFiveThirtyAndSixtyFramesASecond) {
    for (const double fps : {25.0, 30.0, 60.0}) {
        SCOPED_TRACE(testing::Message() << fps << " frames a second");
        const Played played = PlayLevel(fps, false, 0);
        EXPECT_EQ(played.level.result, "win");
        EXPECT_GT(played.level.enemies, 0);
        EXPECT_EQ(played.level.kills, played.level.enemies);
        // Each kill took blows that landed: none lands across the street.
        EXPECT_GE(played.level.hits, played.level.kills);
    }
}

// Taps that change sides every tap, or every few, each send the hero at that side's enemy: a
// switch lets the running blow end and the next one go the other way.
TEST(FrameRateTest, TapsThatSwitchSidesKillEveryEnemyOfLevelOne) {
    for (const int run : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "sides switched every " << run << " taps");
        const fs::path file = fs::temp_directory_path() /
                              ("frame_rate_taps_" + std::to_string(getpid()) + "_" + std::to_string(run));
        {
            std::ofstream out(file);
            for (double t = 5; t <= 8; ++t) out << t << " 270 211\n";  // Play, once the lobby is up
            int tap = 0;
            for (double t = 10; t < 110; t += 0.3, ++tap)
                out << t << ' ' << ((tap / run) % 2 == 0 ? 405 : 135) << " 480\n";
        }
        const Played played = PlayLevel(60, false, 0, {}, 110, file.string());
        fs::remove(file);
        EXPECT_EQ(played.level.result, "win");
        EXPECT_EQ(played.level.kills, played.level.enemies);
    }
}

// The hero and the last enemy fall in one frame: one road wins and the level ends on a result
// screen that stays, never behind the coin counter with nothing to press.
TEST(FrameRateTest, ADoubleKnockOutEndsOnAResultScreen) {
    {
        bool knockedOut = false;
        auto strike = [&knockedOut] {
            Runtime* runtime = Runtime::Instance();
            auto* location = runtime ? runtime->CurrentLocation() : nullptr;
            auto* hero = location ? location->Character() : nullptr;
            const auto* script = runtime ? runtime->LevelData() : nullptr;
            if (knockedOut || !hero || !script || hero->IsDead()) return;
            int enemies = 0;
            for (const auto& wave : script->waves) enemies += wave.enemiesOnLevel;
            std::vector<Orvik::RuntimeFlow::Enemy*> alive;
            for (const auto& enemy : location->Enemies())
                if (enemy && !enemy->IsDead()) alive.push_back(enemy.get());
            // Each enemy falls as it comes, but the last, which takes the hero with it.
            for (auto* enemy : alive) {
                const bool last = runtime->KilledEnemiesAtLevel() == enemies - 1;
                if (last && hero->IsGod()) return;
                enemy->AddDamage(1e6f, hero, Orvik::RuntimeFlow::AttackType::NORMAL, true, true);
                if (last) {
                    hero->AddDamage(1e6f, enemy, Orvik::RuntimeFlow::AttackType::NORMAL, true, true);
                    knockedOut = true;
                }
            }
        };
        const Played played = PlayLevel(60, true, 6, strike);
        ASSERT_TRUE(knockedOut);
        ASSERT_TRUE(played.resultSeen);
        // Level 1's first session offers no revive: the level is lost and stays so.
        EXPECT_EQ(played.level.result, "lose");
        EXPECT_FALSE(played.coinCounterAfterResult);
    }
}

}  // namespace
}  // namespace sidestrike
