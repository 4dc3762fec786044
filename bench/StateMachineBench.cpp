// 1,000 machines ticking with no state change, next to calling their states' Execute directly,
// and inside the frame loop next to 1,000 components that do nothing. Prints the ratios, the time
// per machine and tick, and the allocations per tick of all machines.
#include "bench/AllocationCounter.h"
#include "engine/loop/Host.h"
#include "framework/states/MachineBehaviour.h"
#include "framework/states/State.h"

#include "bench/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace Kestra::StateMachine;

constexpr int Machines = 1000;

// The state's work is a single increment, so the timings consist mostly of the route that leads to
// it.
struct Counting : Engine::ComponentOf<Counting, State> {
    [[gnu::noinline]] void Execute() override { ++executed; }
    long executed = 0;
};
struct Walker : Engine::ComponentOf<Walker, MachineBehaviour> {};
// Does the same increment as Counting, but straight from Update, so the two frame benchmarks
// differ in the machinery between the frame loop and the increment.
struct Idle : Engine::ComponentOf<Idle> {
    [[gnu::noinline]] void Update() override { ++updated; }
    long updated = 0;
};

// The returned pointers refer to components in the host's world, so they must not be used after
// the host is gone.
std::vector<Walker*> MakeMachines(Engine::Host& host) {
    std::vector<Walker*> machines;
    for (int i = 0; i < Machines; ++i) {
        Engine::GameObject& object = host.GetWorld().CreateObject("Walker");
        // The state component is on the object before the machine is set up, because the machine
        // is told its starting state by type and not by instance. That type is set before
        // InitializeStateMachine runs.
        object.AddComponent<Counting>();
        auto& machine = object.AddComponent<Walker>();
        machine.SetStartingState(typeid(Counting));
        machine.InitializeStateMachine();
        machines.push_back(&machine);
    }
    host.StepFrames(1);  // the initial states are entered
    return machines;
}

// Call it after the timing loop, with a count taken just before the loop. The figure is for one
// pass over all machines: 3,000 allocations in 1,500 iterations give 2.
void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs/tick"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void DirectExecute(benchmark::State& state) {
    Engine::Host host;
    std::vector<StateInterface*> states;
    // The current states can be collected here because MakeMachines has already stepped the frame
    // that enters them. The timed loop then bypasses the machines.
    for (Walker* machine : MakeMachines(host)) states.push_back(machine->CurrentState());
    for (auto _ : state)
        for (StateInterface* s : states) s->Execute();
}

void MachineTick(benchmark::State& state) {
    Engine::Host host;
    auto machines = MakeMachines(host);
    long before = Bench::allocations.load();
    // Ticks the machines by hand without stepping the host, which leaves the cost of the frame
    // loop to FrameOfMachines.
    for (auto _ : state)
        for (Walker* machine : machines) machine->Tick();
    CountAllocations(state, before);
}

void FrameOfComponents(benchmark::State& state) {
    Engine::Host host;
    for (int i = 0; i < Machines; ++i) host.GetWorld().CreateObject("Idle").AddComponent<Idle>();
    // Matches the step inside MakeMachines, so both frame benchmarks leave their first frame
    // untimed.
    host.StepFrames(1);
    for (auto _ : state) host.StepFrames(1);
}

void FrameOfMachines(benchmark::State& state) {
    Engine::Host host;
    MakeMachines(host);
    long before = Bench::allocations.load();
    for (auto _ : state) host.StepFrames(1);
    CountAllocations(state, before);
}

BENCHMARK(DirectExecute);
BENCHMARK(MachineTick);
BENCHMARK(FrameOfComponents);
BENCHMARK(FrameOfMachines);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& times = reporter.Times();
    // A benchmark filter can leave MachineTick out, hence the lookup before printing. One
    // iteration ticks every machine, so 15,000 ns is printed as 15.0.
    if (auto tick = times.find("MachineTick"); tick != times.end())
        std::printf("tick: %.1f ns a machine (goal under 20)\n", tick->second / Machines);
    std::printf("tick / direct execute: %.2fx\n", reporter.Ratio("MachineTick", "DirectExecute"));
    std::printf("frame of machines / frame of plain components: %.2fx\n",
                reporter.Ratio("FrameOfMachines", "FrameOfComponents"));
    benchmark::Shutdown();
}
