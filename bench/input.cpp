#include "engine/input/input.h"

#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace {

// One frame with a backlog of taps queued at one time (a tap script with many taps at one
// moment): a frame applies one event of the finger, so its cost must not grow with the backlog.
void FrameWithATapBacklog(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, {10, 10});
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {10, 10});
    }
    for (auto _ : state) app.Step();
}
BENCHMARK(FrameWithATapBacklog)->Arg(1'000)->Arg(300'000)->Unit(benchmark::kMicrosecond);

}  // namespace
