// Levels played headless by the automatic player to their result (level 1 from a fresh save;
// levels 3 and 6, and 6 with four times the enemies): how many seconds of game time a wall
// second simulates (the aim is 500 or more on one core), the frames per second, and the
// process's peak memory (the aim is under 100 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/sidestrike/game_session.h"
#include "app/sidestrike/options.h"
#include "bench/more_enemies.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"

namespace {

namespace fs = std::filesystem;

// Enough game time for the first level of a fresh save to end, won or lost.
constexpr double kLimitSeconds = 300;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A level played by the automatic player: level 1 from a fresh save (its tutorial included),
// other levels with the completion before them planted, as `--level N` does. `times` multiplies
// the enemies of every spawn.
void PlayLevel(benchmark::State& state, int level, int times) {
    engine::Assets::SetFallbackRoot(fs::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    const fs::path data = fs::temp_directory_path() / ("bench_level_" + std::to_string(getpid()));
    double gameSeconds = 0, wallSeconds = 0;
    int64_t frames = 0;
    std::string result = "none";
    for (auto _ : state) {
        fs::remove_all(data);
        sidestrike::Options options;
        options.headless = true;
        options.autoplay = true;
        options.seed = 7;
        options.seedSet = true;
        options.dataDir = data.string();
        options.seconds = kLimitSeconds;
        options.level = level > 1 ? level : 0;
        options.logLevel = engine::LogLevel::None;
        engine::Log::SetThreshold(options.logLevel);

        sidestrike::GameSession session(options);
        engine::Application app;
        engine::Screen::SetResolution(options.width, options.height);
        std::string error;
        if (!session.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        bench::MultiplyEnemies(times);
        const double frameTime = 1.0 / 60.0;
        app.SetFrameTime(frameTime);
        const auto start = std::chrono::steady_clock::now();
        while (!session.Done(-1)) {
            session.BeforeFrame(engine::Time::unscaledTime() + frameTime, static_cast<float>(options.width),
                                static_cast<float>(options.height));
            app.Step();
            session.AfterFrame();
            const auto& levels = session.report().levels();
            if (!levels.empty() && levels.front().result != "quit") break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += engine::Time::unscaledTime();
        frames += engine::Time::frameCount();
        const auto& levels = session.report().levels();
        result = levels.empty() ? "not entered" : levels.front().result;
        app.Quit();
    }
    fs::remove_all(data);
    const double simSpeed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s_per_wall_s"] = simSpeed;
    state.counters["fps"] = wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0;
    state.counters["peak_MB"] = PeakMegabytes();
    std::string name = "level " + std::to_string(level);
    if (times > 1) name += ", " + std::to_string(times) + "x enemies";
    state.SetLabel(name + ": " + result);
    std::printf("%s (%s): %.1f game seconds per wall second, %.0f frames per second, peak %.1f MB\n",
                name.c_str(), result.c_str(), simSpeed,
                wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0, PeakMegabytes());
}

void BM_LevelOneByTheAutomaticPlayer(benchmark::State& state) {
    PlayLevel(state, 1, 1);
}
BENCHMARK(BM_LevelOneByTheAutomaticPlayer)->Iterations(1)->Unit(benchmark::kSecond);

// Levels 3 and 6, and level 6 with four times the enemies.
void BM_LevelByTheAutomaticPlayer(benchmark::State& state) {
    PlayLevel(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_LevelByTheAutomaticPlayer)
    ->Args({3, 1})
    ->Args({6, 1})
    ->Args({6, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
