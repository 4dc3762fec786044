// Every path of the three demo levels explored on quill-play processes: one worker (the
// baseline) against two, the CI machine's cores. Run from the repository root.
#include "game/authoring/Explorer.h"
#include "game/authoring/PlayerProcesses.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace Game::Authoring;

std::filesystem::path Player() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "quill-play";
}

void BM_ExploreDemoLevels(benchmark::State& state) {
    PlayerProcessSettings settings;
    settings.player = Player();
    settings.workers = static_cast<size_t>(state.range(0));
    const PathRunner run = PlayerProcessRunner(settings);
    size_t paths = 0;
    for (auto _ : state)
        for (const char* level : {"Level1", "Level2", "Level3"}) paths += ExploreLevel(level, {}, run).paths.size();
    state.counters["paths"] = benchmark::Counter(static_cast<double>(paths), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_ExploreDemoLevels)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
