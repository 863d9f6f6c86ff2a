#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace {

class Empty : public engine::Behaviour {
public:
    void Update() override {}
};

// Cost of one frame of 10,000 active objects with one empty Update each (divide by 10,000).
void FrameOfTenThousandObjects(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    app.Step();
    for (auto _ : state) app.Step();
    state.counters["ns_per_object"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfTenThousandObjects)->Unit(benchmark::kMicrosecond);

engine::Routine Loop() {
    for (;;) co_await engine::NextFrame();
}

// Each frame resumes 10,000 routines waiting for the next frame.
void ResumeTenThousandRoutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    auto* host = engine::GameObject::Create("host")->AddComponent<Empty>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(Loop());
    app.Step();
    for (auto _ : state) app.Step();
    state.counters["ns_per_resume"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

engine::Routine Once() {
    co_await engine::NextFrame();
}

void StartTenThousandRoutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    auto* host = engine::GameObject::Create("host")->AddComponent<Empty>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) host->StartRoutine(Once());
        app.Step();
    }
    state.counters["ns_per_start_and_resume"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartTenThousandRoutines)->Unit(benchmark::kMicrosecond);

void ResolveRef(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    engine::Ref<engine::GameObject> ref(engine::GameObject::Create("o"));
    for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(ResolveRef);

}  // namespace
