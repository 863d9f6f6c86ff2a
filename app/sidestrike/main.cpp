/*
 * Runs the game from the command line, in a window, drawn without one, or not drawn at all. After
 * main has checked the options and output paths, Run opens a front end if one is needed, starts
 * the session and drives the frame loop, then writes the results. The loop uses either a fixed
 * frame time, for repeatable runs, or measured time with pacing. The exit status is 0 for success,
 * 1 when a result could not be written, 2 for bad arguments or a failed start, and 3 when drawing
 * was required but could not be set up.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/frame_times.h"
#include "app/desktop/front_end.h"
#include "app/sidestrike/game_session.h"
#include "app/sidestrike/options.h"
#include "app/sidestrike/tap_script.h"
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/stepped_clock.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/screen.h"
#include "game/core/boot.h"
#include "platform/ads/ad_sdk.h"

namespace {

using Clock = std::chrono::steady_clock;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The samples are in seconds; the factor 1e3 prints them as milliseconds.
void PrintTimes(const char* what, const desktop::FrameTimes& times) {
    std::printf("stats: %-5s median %.2f ms, p95 %.2f ms, max %.2f ms over %llu frames\n", what,
                times.Percentile(0.5) * 1e3, times.Percentile(0.95) * 1e3, times.max() * 1e3,
                static_cast<unsigned long long>(times.count()));
}

// The session comes first, so a faulty tap script throws before any window opens. Locals are
// destroyed in reverse order: the application goes before the front end attached to it, and the
// session goes last.
int Run(const sidestrike::Options& options) {
    engine::Log::SetThreshold(options.logLevel);
    sidestrike::GameSession session(options);

    bool window = !options.headless && HasDisplay();
    // A screenshot or timings need a front end even without a window. With neither of them and no
    // window, none is opened and nothing is drawn.
    const bool drawnAnyway = !options.screenshot.empty() || options.stats;

    std::unique_ptr<desktop::FrontEnd> frontEnd;
    if (window || drawnAnyway) {
        desktop::FrontEndOptions fo;
        fo.width = options.width;
        fo.height = options.height;
        fo.showWindow = window;
        fo.timeDraws = options.stats;
        std::string error;
        frontEnd = desktop::FrontEnd::Open(fo, error);
        // If only the window was wanted, the run goes on undrawn. If pixels or timings were asked
        // for, a second try is made without a window, and its failure ends the run below.
        if (!frontEnd && window) {
            // The run goes on as the headless runner's would, not as a window nobody sees.
            std::fprintf(stderr, "sidestrike: warning: %s; running headless\n", error.c_str());
            window = false;
            fo.showWindow = false;
            if (drawnAnyway) frontEnd = desktop::FrontEnd::Open(fo, error);
        }
        if (!frontEnd && drawnAnyway) {
            std::fprintf(stderr, "sidestrike: %s\n", error.c_str());
            return 3;
        }
    }
    const bool drawn = frontEnd != nullptr;
    // A screenshot must not depend on how fast the machine is, nor a run without a window.
    const bool fixedClock = !window || !options.screenshot.empty();

    // A given calendar start applies only on the fixed clock; a window on measured time leaves the
    // engine's clock alone.
    engine::Application app;
    // On a fixed frame time the calendar follows the frames too (energy, ad cool-downs, saved times).
    if (fixedClock && options.nowSet)
        engine::Clock::Set(std::make_unique<engine::SteppedClock>(options.now));
    else if (fixedClock)
        engine::Clock::Set(std::make_unique<engine::SteppedClock>());
    // One screen for the window, the headless run and screenshots: a tap file means one place.
    engine::Screen::SetResolution(options.width, options.height);
    // Attached before the session starts, so the front end is in place when the first scene is
    // built.
    if (frontEnd) frontEnd->Attach(app);
    // Someone watching the window sees an ad for a while; headless runs take no time over one.
    if (window) platform::AdSdk::Instance().settings.adLength = 3;
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "sidestrike: %s\n", error.c_str());
        return 2;
    }
    if (!drawn)
        std::printf("seed %d\nscreen %d x %d\n", session.seed(), engine::Screen::width(),
                    engine::Screen::height());

    // The frame clock set below captures this variable by reference, so each value the loop stores
    // here is what the next step reads. On the fixed clock it never changes: 50 frames per second
    // gives 0.02 s.
    double frameTime = 1.0 / options.fps;
    if (fixedClock)
        app.SetFrameTime(frameTime);
    else
        app.SetFrameClock([&frameTime] { return frameTime; });

    desktop::FrameTimes frameTimes;
    auto last = Clock::now();
    auto deadline = last;
    // A window runs until it is closed or the game quits, unless a limit was given. Other runs
    // stop after 600 frames, which is 10 s at 1/60 s each.
    const int64_t defaultFrames = window ? -1 : 600;
    while (!session.Done(defaultFrames)) {
        // Closing the window only leaves the loop, so the report, the quit and the other outputs
        // below still happen.
        if (frontEnd && !frontEnd->PumpEvents()) break;
        const auto start = Clock::now();
        if (!fixedClock) {
            // Measured from one frame's start to the next, so it includes the pacing sleep.
            frameTime = std::chrono::duration<double>(start - last).count();
            // Two readings of the clock can be equal; the nominal frame time then keeps the step
            // above zero.
            if (frameTime <= 0) frameTime = 1.0 / options.fps;
            last = start;
        }
        // Predicts the time the coming frame will have, with the engine's cap on long frames. If
        // the cap were 0.1 s, a stall of 2 s would move this on by 0.1 s only; without the cap,
        // taps would be queued too early.
        const double coming =
            engine::Time::unscaledTime() + std::min(frameTime, double(engine::Time::maximumDeltaTime()));
        session.BeforeFrame(coming, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
        // Taps must be queued before this step to count in it, and the report observes the frame
        // only after it.
        app.Step();
        session.AfterFrame();
        if (frontEnd) frontEnd->Present();
        // The span covers input, step, report and presenting, but not event pumping or the sleep
        // below. With statsFrom at 60, frame 61 is the first one counted.
        if (options.stats && engine::Time::frameCount() > options.statsFrom)
            frameTimes.Add(std::chrono::duration<double>(Clock::now() - start).count());
        // The frame before the span: what was drawn up to it leaves the stats.
        if (frontEnd && options.stats && options.statsFrom > 0 &&
            engine::Time::frameCount() == options.statsFrom)
            frontEnd->ClearDrawTimes();
        // A fixed clock never sleeps here, so such a run goes as fast as the machine allows, even
        // in a window.
        if (!fixedClock) {
            // --fps paces the window as a slower phone would; otherwise the game's own rate.
            const double rate = options.fpsSet ? options.fps
                                : engine::Application::targetFrameRate > 0
                                    ? engine::Application::targetFrameRate
                                    : 60;
            // Counted on from the previous deadline rather than from now, so small oversleeps do
            // not add up.
            deadline +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            const auto now = Clock::now();
            // A late frame drops the lost time instead of rushing the next ones. At 60 per second,
            // with a deadline due at 117 ms and the clock at 130 ms, the deadline becomes 130 and
            // the next one about 147.
            if (deadline < now)
                deadline = now;
            else
                std::this_thread::sleep_until(deadline);
        }
    }

    int status = 0;
    // A report that cannot be written sets the status but does not stop the quit, the screenshot
    // or the timings that follow.
    if (!session.Finish(error)) {
        std::fprintf(stderr, "sidestrike: %s\n", error.c_str());
        status = 1;
    }
    // Read after Finish, which adds the closing state to the report.
    if (!drawn || !options.report.empty()) std::printf("hash %s\n", session.report().hash().c_str());
    // The game banks its play time when the application quits.
    if (!engine::Application::quitRequested) app.Quit();

    if (frontEnd && !options.screenshot.empty()) {
        if (frontEnd->SaveScreenshot(options.screenshot, error)) {
            std::printf("screenshot %s (%d x %d)\n", options.screenshot.c_str(), frontEnd->width(),
                        frontEnd->height());
        } else {
            std::fprintf(stderr, "sidestrike: %s\n", error.c_str());
            status = 1;
        }
    }
    if (frontEnd && options.stats) {
        std::printf("stats: %d x %d, %s\n", frontEnd->width(), frontEnd->height(),
                    frontEnd->description().c_str());
        // The draw times come from the front end, which was told to measure them when it opened;
        // the frame times are the loop's own.
        PrintTimes("draw", frontEnd->drawTimes());
        PrintTimes("frame", frameTimes);
        const desktop::DrawCounts& c = frontEnd->drawCounts();
        std::printf(
            "stats: last frame: scene %zu triangles in %zu draws (%zu shapes, %zu outside the view), "
            "UI %zu triangles in %zu draws\n",
            c.sceneTriangles, c.sceneDraws, c.shapes, c.culled, c.uiTriangles, c.uiDraws);
    }
    std::printf("frames: %lld\n", static_cast<long long>(engine::Time::frameCount()));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Run from its build tree (only there), the game reads the source tree's assets.
    engine::Assets::SetFallbackRoot(std::filesystem::path(SIDESTRIKE_SOURCE_DIR) / "assets",
                                    SIDESTRIKE_BUILD_TREE);
    // Lives here for the whole of Run, because the session keeps a reference to it.
    sidestrike::Options options;
    std::string error;
    if (!sidestrike::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "sidestrike: %s\n%s", error.c_str(), sidestrike::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", sidestrike::Usage().c_str());
        return 0;
    }
    // Worked out here only for the check below; Boot receives the option as it was given.
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? engine::Prefs::DefaultDataDir(Boot::kDataFolderName)
                                              : std::filesystem::path(options.dataDir);
    // Must precede Run, which opens the output files.
    if (!sidestrike::CheckOutputsSpareTheSave(options, dataDir / engine::Prefs::kFileName, error)) {
        std::fprintf(stderr, "sidestrike: %s\n", error.c_str());
        return 2;
    }
    // The session's constructor throws this while reading the script, so it ends like any other
    // bad argument.
    try {
        return Run(options);
    } catch (const sidestrike::TapScriptError& e) {
        std::fprintf(stderr, "sidestrike: --taps: %s\n", e.what());
        return 2;
    }
}
