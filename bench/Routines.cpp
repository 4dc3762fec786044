// Stepping many suspended routines, against the same number of tasks waiting a frame on the task
// scheduler (the baseline): the ratio of the two per-frame costs is the figure to watch.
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

Routine Timed(long& steps) {
    while (true) {
        co_await WaitForSeconds(0.1f);
        ++steps;
    }
}

Task<> TaskEveryFrame(long& steps, const bool& stop) {
    while (!stop) {
        co_await NextFrame();
        ++steps;
    }
}

void BM_TasksNextFrame(benchmark::State& state) {
    Host host;
    long steps = 0;
    bool stop = false;
    std::vector<Task<>> tasks;
    for (int i = 0; i < state.range(0); ++i) tasks.push_back(TaskEveryFrame(steps, stop));
    for (auto _ : state) host.Step();
    // Ended before the Host goes: a Host torn down over suspended polls does not survive it.
    stop = true;
    host.Step();
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <Routine (*Body)(long&)>
void BM_Routines(benchmark::State& state) {
    Host host;
    long steps = 0;
    for (int i = 0; i < state.range(0); ++i) host.Routines().Run(Body(steps));
    for (auto _ : state) host.Step();
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Runs and ends a short routine each time: the cost of creating, stepping and destroying frames.
void BM_RoutineRunToEnd(benchmark::State& state) {
    Host host;
    long steps = 0;
    auto body = [](long& count) -> Routine {
        co_await WaitForNextFrame();
        ++count;
    };
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) host.Routines().Run(body(steps));
        host.Step();
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_TasksNextFrame)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Routines<EveryFrame>)->Name("BM_RoutinesNextFrame")->Arg(1000)->Arg(10000);
BENCHMARK(BM_Routines<Timed>)->Name("BM_RoutinesWaitForSeconds")->Arg(1000)->Arg(10000);
BENCHMARK(BM_RoutineRunToEnd)->Arg(1000);

}  // namespace
