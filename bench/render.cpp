// Drawing under software GL (llvmpipe, offscreen, 540 x 960, waiting for the GPU each frame):
// the stress scene and a running level, each drawn as the game draws them (levels of detail by
// screen size, what the camera cannot see left out) and as every shape at its finest with nothing
// left out, beside the floor of an empty frame, all measured in this run. The aim for a level is
// a median under 8 ms and a 95th percentile under 12 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/front_end.h"
#include "app/sidestrike/game_session.h"
#include "app/sidestrike/options.h"
#include "bench/more_enemies.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace {

namespace fs = std::filesystem;

struct Drawn {
    double median = 0, p95 = 0;  // ms
    desktop::DrawCounts counts;
    bool ok = false;
};

// Runs the game as `sidestrike --headless --stats` does, counting the frames after `skip`.
Drawn Run(sidestrike::Options options, bool fullDetail, int64_t skip, benchmark::State& state,
          const std::function<void()>& registerScenes = {}, int enemyTimes = 1) {
    const fs::path data = fs::temp_directory_path() / ("bench_render_" + std::to_string(getpid()));
    fs::remove_all(data);
    options.headless = true;
    options.seed = 7;
    options.seedSet = true;
    options.dataDir = data.string();
    options.logLevel = engine::LogLevel::None;
    engine::Log::SetThreshold(options.logLevel);

    engine::Assets::SetFallbackRoot(fs::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    Drawn drawn;
    {
        sidestrike::GameSession session(options);
        desktop::FrontEndOptions fo;
        fo.width = options.width;
        fo.height = options.height;
        fo.showWindow = false;
        fo.timeDraws = true;
        fo.fullDetail = fullDetail;
        std::string error;
        std::unique_ptr<desktop::FrontEnd> frontEnd = desktop::FrontEnd::Open(fo, error);
        if (!frontEnd) {
            state.SkipWithError(error.c_str());
            return drawn;
        }
        engine::Application app;
        engine::Screen::SetResolution(options.width, options.height);
        frontEnd->Attach(app);
        if (registerScenes) registerScenes();
        if (!session.Start(error)) {
            state.SkipWithError(error.c_str());
            return drawn;
        }
        bench::MultiplyEnemies(enemyTimes);
        const double frameTime = 1.0 / 60.0;
        app.SetFrameTime(frameTime);
        while (!session.Done(-1)) {
            if (!frontEnd->PumpEvents()) break;
            session.BeforeFrame(engine::Time::unscaledTime() + frameTime, static_cast<float>(options.width),
                                static_cast<float>(options.height));
            app.Step();
            session.AfterFrame();
            frontEnd->Present();
            if (engine::Time::frameCount() == skip) frontEnd->ClearDrawTimes();
        }
        drawn.median = frontEnd->drawTimes().Percentile(0.5) * 1e3;
        drawn.p95 = frontEnd->drawTimes().Percentile(0.95) * 1e3;
        drawn.counts = frontEnd->drawCounts();
        drawn.ok = true;
        app.Quit();
    }
    fs::remove_all(data);
    return drawn;
}

void Print(const char* what, const Drawn& d) {
    std::printf("  %-22s median %6.2f ms, p95 %6.2f ms; %7zu triangles in %3zu draws, UI %zu draws\n", what,
                d.median, d.p95, d.counts.sceneTriangles, d.counts.sceneDraws, d.counts.uiDraws);
}

void Report(benchmark::State& state, const char* title, const Drawn& game, const Drawn& full,
            const Drawn& floor) {
    state.counters["median_ms"] = game.median;
    state.counters["p95_ms"] = game.p95;
    state.counters["full_detail_median_ms"] = full.median;
    state.counters["floor_median_ms"] = floor.median;
    state.counters["triangles"] = static_cast<double>(game.counts.sceneTriangles);
    std::printf("%s\n", title);
    Print("as drawn", game);
    Print("finest, nothing culled", full);
    Print("floor: an empty frame", floor);
}

// A camera over nothing: the clear, the copy to the screen and the wait for the GPU.
Drawn Floor(benchmark::State& state) {
    sidestrike::Options options;
    options.scene = "BenchEmpty";
    options.frames = 120;
    return Run(options, false, 0, state, [] {
        engine::SceneManager::Register("BenchEmpty", [](engine::Scene) {
            engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        });
    });
}

void BM_DrawStress1000(benchmark::State& state) {
    for (auto _ : state) {
        sidestrike::Options options;
        options.scene = "DesktopStress1000";
        options.frames = 200;
        const Drawn game = Run(options, false, 0, state);
        const Drawn full = Run(options, true, 0, state);
        const Drawn floor = Floor(state);
        if (game.ok && full.ok && floor.ok) Report(state, "DesktopStress1000:", game, full, floor);
    }
}
BENCHMARK(BM_DrawStress1000)->Iterations(1)->Unit(benchmark::kSecond);

// A level of a fresh save set there, fought by the automatic player: the frames from 20 s of
// game time on, when the street, the hero, the enemies of the first waves, their drops and the
// HUD are up. Level 3 brings 10 enemies in three waves, level 6 21; the second argument
// multiplies every spawn (the aim with four times the enemies is a p95 under 12 ms).
void BM_DrawRunningLevel(benchmark::State& state) {
    for (auto _ : state) {
        sidestrike::Options options;
        options.level = static_cast<int>(state.range(0));
        const int times = static_cast<int>(state.range(1));
        options.autoplay = true;
        options.frames = 60 * 50;
        const int64_t skip = 60 * 20;
        const Drawn game = Run(options, false, skip, state, {}, times);
        const Drawn full = Run(options, true, skip, state, {}, times);
        const Drawn floor = Floor(state);
        std::string title = "Level " + std::to_string(options.level);
        if (times > 1) title += " with " + std::to_string(times) + "x enemies";
        title += ", seconds 20 to 50:";
        if (game.ok && full.ok && floor.ok) Report(state, title.c_str(), game, full, floor);
    }
}
BENCHMARK(BM_DrawRunningLevel)
    ->Args({3, 1})
    ->Args({6, 1})
    ->Args({6, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
