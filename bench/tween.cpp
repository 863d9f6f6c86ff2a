#include <benchmark/benchmark.h>

#include <algorithm>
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

// The floor of a tween update: the same arithmetic on the same 10,000 values (the clock, the
// default ease, out-quad, in float, and the write), with nothing else.
void FloatTweenArithmeticFloor(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f), elapsed(kTweens, 0.0f);
    const float duration = 1e6f, from = 0.0f, to = 1.0f, dt = 1.0f / 60;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i) {
            elapsed[i] += dt;
            const float x = std::min(elapsed[i] / duration, 1.0f);
            const float eased = 1 - (1 - x) * (1 - x);
            values[i] = from + (to - from) * eased;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["ns_per_tween"] = benchmark::Counter(
        double(kTweens) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FloatTweenArithmeticFloor)->Unit(benchmark::kMicrosecond);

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
