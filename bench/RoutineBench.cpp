// Per-frame cost of suspended routines, next to the same number of tasks resuming once a frame on
// the task scheduler (the baseline), measured in the same run; plus the whole life of short routines.
#include "bench/AllocationCounter.h"
#include "engine/loop/Host.h"
#include "engine/tasks/RoutineScheduler.h"
#include "engine/tasks/Waits.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

Routine EveryFrame(long& steps) {
    while (true) {
        co_await WaitForNextFrame();
        ++steps;
    }
}

Routine EveryTenthOfASecond(long& steps) {
    while (true) {
        co_await WaitForSeconds(0.1f);
        ++steps;
    }
}

Routine OneFrame(long& steps) {
    co_await WaitForNextFrame();
    ++steps;
}

Task<> TaskEveryFrame(long& steps) {
    while (true) {
        co_await NextFrame();
        ++steps;
    }
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_TasksEveryFrame(benchmark::State& state) {
    Host host;
    long steps = 0;
    std::vector<Task<>> tasks;
    for (int64_t i = 0; i < state.range(0); ++i) tasks.push_back(TaskEveryFrame(steps));
    long before = Bench::allocations.load();
    for (auto _ : state) host.Step();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(steps);
}

template <Routine (*Body)(long&)>
void BM_Routines(benchmark::State& state) {
    Host host;
    long steps = 0;
    for (int64_t i = 0; i < state.range(0); ++i) host.Routines().Run(Body(steps));
    long before = Bench::allocations.load();
    for (auto _ : state) host.Step();
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(steps);
}

// Run, one step and the end of every routine: frames are created and destroyed each iteration.
void BM_RoutinesRunToEnd(benchmark::State& state) {
    Host host;
    long steps = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) host.Routines().Run(OneFrame(steps));
        host.Step();
    }
    benchmark::DoNotOptimize(steps);
}

}  // namespace

BENCHMARK(BM_TasksEveryFrame)->Arg(10000);
BENCHMARK(BM_Routines<EveryFrame>)->Name("BM_RoutinesEveryFrame")->Arg(10000);
BENCHMARK(BM_Routines<EveryTenthOfASecond>)->Name("BM_RoutinesWaitForSeconds")->Arg(10000);
BENCHMARK(BM_RoutinesRunToEnd)->Arg(1000);
