// Cached number texts against building the text on each call, in the same run, with the heap
// allocations per call: a label that changes every frame should cost a lookup, not a string.
#include "bench/AllocationCounter.h"
#include "data/extensions/StringNumber.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>

namespace {

using Kestra::StringNumber;

// Numbers spread over the whole-number table.
constexpr int Values = 199'999;

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/call"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_IntToText(benchmark::State& state) {
    StringNumber::IntToText(0);  // the tables are built once, outside the measurement
    int n = 0;
    long before = Bench::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringNumber::IntToText(n).size());
        n = (n + 7919) % Values;
    }
    ReportAllocations(state, before);
}

void BM_ToStringBaseline(benchmark::State& state) {
    int n = 0;
    long before = Bench::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::to_string(n).size());
        n = (n + 7919) % Values;
    }
    ReportAllocations(state, before);
}

void BM_PercentageToText(benchmark::State& state) {
    StringNumber::PercentageToText(0);
    float p = 0;
    long before = Bench::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringNumber::PercentageToText(p).size());
        p = p >= 100 ? 0 : p + 0.37f;
    }
    ReportAllocations(state, before);
}

void BM_PercentageFormatBaseline(benchmark::State& state) {
    float p = 0;
    long before = Bench::allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fmt::format("{:.1f}", p).size());
        p = p >= 100 ? 0 : p + 0.37f;
    }
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_IntToText);
BENCHMARK(BM_ToStringBaseline);
BENCHMARK(BM_PercentageToText);
BENCHMARK(BM_PercentageFormatBaseline);
