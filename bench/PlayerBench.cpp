// The level player on the test fixture's stage level (spawns, a half-second move, the camera),
// headless without drawing: with the trace written, without it, and the same number of bare
// frames as the baseline.
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "game/player/LevelPlayer.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

const bool quiet = [] {
    Engine::Log::SetEnabled(false);
    return true;
}();

Game::Player::LevelPlayerSettings Settings(std::ostream* trace) {
    Game::Player::LevelPlayerSettings settings;
    settings.level = "tests/game/session/fixtures/levels/tiny.lua";
    settings.checkpoint = 7;
    settings.contentRoot = "tests/game/session/fixtures";
    settings.trace = trace;
    return settings;
}

void Play(benchmark::State& state, bool traced) {
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::Host host;
        std::ostringstream trace, errors;
        Game::Player::LevelPlayerSettings settings = Settings(traced ? &trace : nullptr);
        settings.errors = &errors;
        frames += Game::Player::LevelPlayer(settings).Play().frames;
    }
    state.SetItemsProcessed(frames);
}

void BM_PlayTraced(benchmark::State& state) { Play(state, true); }
void BM_PlayUntraced(benchmark::State& state) { Play(state, false); }

// As many frames of an empty host as a play runs.
void BM_BareFrames(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Engine::Host host;
        host.StepFrames(frames);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

}  // namespace

BENCHMARK(BM_PlayTraced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayUntraced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFrames)->Arg(32)->Unit(benchmark::kMicrosecond);
