// Cost of one durable set in the file store. The goal is a median under 50 us for a 200-byte string,
// so a save written on every change never shows in a frame.
#include "engine/prefs/prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder under $SIDESTRIKE_BENCH_DIR, or the temporary folder: put it on the disk
// whose figure you want.
class BenchStore {
public:
    BenchStore() {
        const char* base = std::getenv("SIDESTRIKE_BENCH_DIR");
        std::string pattern =
            (fs::path(base ? base : fs::temp_directory_path().c_str()) / "prefs-bench-XXXXXX");
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::Log::SetEcho(true);
        if (dir.empty() || !engine::Prefs::Open(dir / engine::Prefs::kFileName)) std::abort();
    }
    ~BenchStore() {
        engine::Prefs::Close();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

private:
    fs::path dir;
};

// Times each call on its own, so the median and the tail are reported beside Google Benchmark's mean.
template <typename Call>
void TimeEachCall(benchmark::State& state, Call call) {
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = call(i++);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("the store refused a write");
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["max_us"] = micros.back();
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("save.value" + std::to_string(i));
    return keys;
}

void BM_SetString200(benchmark::State& state) {
    BenchStore store;
    const auto keys = Keys();
    std::string value(200, 'x');
    TimeEachCall(state, [&](int i) {
        value[i % 200] = static_cast<char>('a' + i % 26);
        return engine::Prefs::SetString(keys[i % keys.size()], value);
    });
}
BENCHMARK(BM_SetString200)->Iterations(20000);

void BM_SetInt(benchmark::State& state) {
    BenchStore store;
    const auto keys = Keys();
    TimeEachCall(state, [&](int i) { return engine::Prefs::SetInt(keys[i % keys.size()], i); });
}
BENCHMARK(BM_SetInt)->Iterations(20000);

void BM_GetString200(benchmark::State& state) {
    BenchStore store;
    const auto keys = Keys();
    for (const auto& key : keys) engine::Prefs::SetString(key, std::string(200, 'x'));
    TimeEachCall(state, [&](int i) { return engine::Prefs::GetString(keys[i % keys.size()]).size() == 200; });
}
BENCHMARK(BM_GetString200)->Iterations(20000);

}  // namespace
