#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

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

// The floor of the walk: a bare virtual Update on the same 10,000 components.
void BareUpdateOfTenThousandObjectsFloor(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    std::vector<engine::Component*> all;
    for (int i = 0; i < 10000; ++i) all.push_back(engine::GameObject::Create("o")->AddComponent<Empty>());
    app.Step();
    for (auto _ : state)
        for (auto* c : all) {
            benchmark::DoNotOptimize(c);
            c->Update();
        }
    state.counters["ns_per_object"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BareUpdateOfTenThousandObjectsFloor)->Unit(benchmark::kMicrosecond);

engine::Routine Loop() {
    for (;;) co_await engine::NextFrame();
}

// Each frame resumes n routines waiting for the next frame (1,000 fit the caches, 10,000 do not).
void ResumeRoutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    const int n = static_cast<int>(state.range(0));
    auto* host = engine::GameObject::Create("host")->AddComponent<Empty>();
    for (int i = 0; i < n; ++i) host->StartRoutine(Loop());
    app.Step();
    for (auto _ : state) app.Step();
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResumeRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of a resume: a bare coroutine that suspends in a loop, 10,000 of them resumed in turn.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask BareLoop(int* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BareCoroutineResumeFloor(benchmark::State& state) {
    int counter = 0;
    std::vector<std::coroutine_handle<>> tasks;
    for (int i = 0; i < 10000; ++i) tasks.push_back(BareLoop(&counter).handle);
    for (auto _ : state)
        for (auto h : tasks) h.resume();
    benchmark::DoNotOptimize(counter);
    for (auto h : tasks) h.destroy();
    state.counters["ns_per_resume"] = benchmark::Counter(
        10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BareCoroutineResumeFloor)->Unit(benchmark::kMicrosecond);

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

// Fills `made` with n root objects.
void MakeRoots(int n, std::vector<engine::GameObject*>& made) {
    for (int i = 0; i < n; ++i) made.push_back(engine::GameObject::Create("o"));
}

// Fills `made` with n/4 roots that each hold three children, every object with a behaviour.
void MakeTrees(int n, std::vector<engine::GameObject*>& made) {
    for (int i = 0; i < n / 4; ++i) {
        auto* root = engine::GameObject::Create("o");
        root->AddComponent<Empty>();
        for (int k = 0; k < 3; ++k) engine::GameObject::Create("c", root->transform())->AddComponent<Empty>();
        made.push_back(root);
    }
}

void CountPerObject(benchmark::State& state, int n) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times destroying, in one frame, what `make` made for n objects, freeing included.
template <class Make>
void TimeDestroying(benchmark::State& state, Make make) {
    engine::Log::SetEcho(false);
    engine::Application app;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made;
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        make(n, made);
        app.Step();
        state.ResumeTiming();
        for (auto* go : made) engine::Destroy(go);
        app.Step();
    }
    CountPerObject(state, n);
}

// The floor of the above: times the making alone.
template <class Make>
void TimeMaking(benchmark::State& state, Make make) {
    engine::Log::SetEcho(false);
    engine::Application app;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> made;
    for (auto _ : state) {
        made.clear();
        make(n, made);
        state.PauseTiming();
        for (auto* go : made) engine::Destroy(go);
        app.Step();
        state.ResumeTiming();
    }
    CountPerObject(state, n);
}

// Destroying n root objects in one frame, freeing them included. Linear removal keeps
// ns_per_object flat from 10,000 to 20,000 but for what memory adds: making the same objects,
// the floor beside it, grows the same way with n.
void DestroyObjects(benchmark::State& state) {
    TimeDestroying(state, [](int n, std::vector<engine::GameObject*>& made) {
        MakeRoots(n, made);
        made.back()->AddComponent<Empty>();
    });
}
BENCHMARK(DestroyObjects)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void MakeObjectsFloor(benchmark::State& state) {
    TimeMaking(state, MakeRoots);
}
BENCHMARK(MakeObjectsFloor)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Destroying trees in one frame: the removal's rounds, callbacks and child lists on top of
// freeing (divide by n objects).
void DestroyTrees(benchmark::State& state) {
    TimeDestroying(state, MakeTrees);
}
BENCHMARK(DestroyTrees)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The floor of the above: making the same trees.
void MakeTreesFloor(benchmark::State& state) {
    TimeMaking(state, MakeTrees);
}
BENCHMARK(MakeTreesFloor)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void ResolveRef(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Application app;
    engine::Ref<engine::GameObject> ref(engine::GameObject::Create("o"));
    for (auto _ : state) benchmark::DoNotOptimize(ref.get());
}
BENCHMARK(ResolveRef);

}  // namespace
