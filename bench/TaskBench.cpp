// Per-frame cost of suspended tasks: waiting on predicates that stay false, and resuming once a
// frame; each next to a plain loop doing the same work, measured in the same run.
#include "bench/AllocationCounter.h"
#include "engine/loop/Host.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/Waits.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

struct Door {
    bool open = false;
};

// The task keeps only a reference to the door, in its predicate too, so the door must stay in
// place for as long as the task waits.
Task<> WaitForDoor(const Door& door) { co_await WaitUntil([&door] { return door.open; }); }

// Never finishes by itself: each resume adds one to the caller's counter, which must outlive the
// task.
Task<> CountFrames(long& counter) {
    for (;;) {
        co_await NextFrame();
        ++counter;
    }
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_PredicateWaits(benchmark::State& state) {
    Host host;
    // Sized once and never grown, so the references held by the tasks stay valid.
    std::vector<Door> doors(size_t(state.range(0)));
    std::vector<Task<>> tasks;
    for (Door& door : doors) tasks.push_back(WaitForDoor(door));
    // One full step before the count is read keeps allocations of the first step out of the
    // result.
    host.Step();
    long before = Bench::allocations.load();
    for (auto _ : state) host.Tasks().Tick(1.0f / 60, 1.0f / 60, host.GetTime().frameCount + 1);
    ReportAllocations(state, before);
    // With the doors open the predicates turn true, and one more step lets the waits end while the
    // doors and the host still exist.
    for (Door& door : doors) door.open = true;
    host.Step();
}

// The same predicate checks, each through a type-erased call as the scheduler makes them.
void BM_PredicateBaseline(benchmark::State& state) {
    std::vector<Door> doors(size_t(state.range(0)));
    struct Check {
        bool (*test)(const Door&);
        const Door* door;
    };
    std::vector<Check> checks;
    // A lambda without captures converts to a plain function pointer, so the door travels beside
    // it in the struct.
    for (Door& door : doors) checks.push_back({[](const Door& d) { return d.open; }, &door});
    for (auto _ : state) {
        int ready = 0;
        for (const Check& c : checks) ready += c.test(*c.door);
        benchmark::DoNotOptimize(ready);
    }
}

void BM_ResumeEveryFrame(benchmark::State& state) {
    Host host;
    long counter = 0;
    std::vector<Task<>> tasks;
    // All tasks share one counter, so it ends up as the total number of resumes.
    for (int64_t i = 0; i < state.range(0); ++i) tasks.push_back(CountFrames(counter));
    int64_t frame = host.GetTime().frameCount;
    long before = Bench::allocations.load();
    // The frame number is advanced by hand, since the host is not stepped and the tasks wait for
    // the next frame.
    for (auto _ : state) host.Tasks().Tick(1.0f / 60, 1.0f / 60, ++frame);
    ReportAllocations(state, before);
    // Rate and invert together give seconds per resume: 1,000,000 resumes in 0.02 s show as 20 ns.
    state.counters["resume"] = benchmark::Counter(double(counter), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
}

}  // namespace

BENCHMARK(BM_PredicateWaits)->Arg(10000);
BENCHMARK(BM_PredicateBaseline)->Arg(10000);
BENCHMARK(BM_ResumeEveryFrame)->Arg(10000);
