#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

constexpr int kTweens = 10000;

// One tween pass over 10,000 running float tweens (divide by 10,000 for the cost of one tween:
// the clock, the ease and the setter call).
void UpdateTenThousandFloatTweens(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f);
    }
    auto& manager = engine::TweenManager::Get();
    manager.Update(engine::UpdateKind::Normal, 1.0 / 60, 1.0 / 60);
    for (auto _ : state) {
        manager.Update(engine::UpdateKind::Normal, 1.0 / 60, 1.0 / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UpdateTenThousandFloatTweens)->Unit(benchmark::kMicrosecond);

// The same through whole frames, with an update callback on every tween.
void FramesOfTenThousandFloatTweensWithUpdateCallbacks(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    std::vector<float> values(kTweens, 0.0f);
    int updates = 0;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f).OnUpdate([&] {
            ++updates;
        });
    }
    app.Step();
    for (auto _ : state) app.Step();
    benchmark::DoNotOptimize(updates);
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FramesOfTenThousandFloatTweensWithUpdateCallbacks)->Unit(benchmark::kMicrosecond);

// Making and completing short tweens: 10,000 zero-length tweens made and finished per frame.
void MakeAndFinishTenThousandTweens(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    float value = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            engine::Tweens::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 0.0f);
        app.Step();
    }
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MakeAndFinishTenThousandTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
