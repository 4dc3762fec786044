// A messenger broadcast next to calling the same handlers directly, for 1, 10 and 100 listeners.
// Prints each broadcast's time as a ratio of the direct calls measured in the same run.
#include "bench/AllocationCounter.h"
#include "data/extensions/EventKey.h"
#include "framework/services/Messenger.h"

#include "bench/TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;

// Like the game's listeners: a destroyable receiver whose handler lives out of line.
struct Handler : Engine::Trackable {
    [[gnu::noinline]] void OnProgress(float value) { total += value; }
    void OnSignal() {}
    void OnLevelValue(int) {}
    float total = 0;
};

std::vector<std::unique_ptr<Handler>> MakeHandlers(int count) {
    std::vector<std::unique_ptr<Handler>> handlers;
    for (int i = 0; i < count; ++i) handlers.push_back(std::make_unique<Handler>());
    return handlers;
}

void DirectCall(benchmark::State& state) {
    auto handlers = MakeHandlers(static_cast<int>(state.range(0)));
    float value = 0.5f;
    for (auto _ : state) {
        for (auto& handler : handlers) handler->OnProgress(value);
        benchmark::DoNotOptimize(value);
    }
}

// The other events a gameplay scene listens to, so the lookup searches a table of realistic size.
void ListenToTheOtherEvents(Handler& handler) {
    for (std::string_view name :
         {EventKey::StartPlaying, EventKey::StopPlaying, EventKey::LevelComplete, EventKey::LevelFail})
        Messenger::AddListener(name, Callback(handler, &Handler::OnSignal));
    for (std::string_view name : {EventKey::LevelStart, EventKey::LevelCurrentPointChange})
        Messenger::AddListener(name, Callback(handler, &Handler::OnLevelValue));
}

void Broadcast(benchmark::State& state) {
    auto handlers = MakeHandlers(static_cast<int>(state.range(0)));
    ListenToTheOtherEvents(*handlers.front());
    for (auto& handler : handlers)
        Messenger::AddListener(EventKey::LevelProgressChange, Callback(*handler, &Handler::OnProgress));
    float value = 0.5f;
    long before = Bench::allocations.load();
    for (auto _ : state) {
        Messenger::Broadcast<float>(EventKey::LevelProgressChange, value);
        benchmark::DoNotOptimize(value);
    }
    state.counters["allocs/broadcast"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
    Messenger::Cleanup(true);
}

BENCHMARK(DirectCall)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(Broadcast)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
    // The game runs beside SDL's threads, which make reference counts atomic; so does this run.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (std::string listeners : {"1", "10", "100"})
        std::printf("broadcast / direct, %3s listeners: %.2fx\n", listeners.c_str(),
                    reporter.Ratio("Broadcast/" + listeners, "DirectCall/" + listeners));
    benchmark::Shutdown();
}
