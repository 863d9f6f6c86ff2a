#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/json_view.h"

namespace {

// A saved list of records, as a long skin or booster list is stored.
std::string RecordList(int count) {
    std::string text = R"({"m_Value":[)";
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += R"({"skinId":)" + std::to_string(i) + R"(,"found":true,"unlocked":false,"adsWatched":3})";
    }
    return text + "]}";
}

// Time per record stays the same from 10 000 records to 1 000 000: the parse is linear.
void BM_ParseRecordList(benchmark::State& state) {
    const std::string text = RecordList(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonDocument::Parse(text, "list"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseRecordList)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
