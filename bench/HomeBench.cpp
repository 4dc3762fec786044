// The game from its first scene, headless at 540 x 960 with pixels: the wall time from creating
// the session to the first frame of the furthest level (splash, its loading bar and fades
// included), against an empty host that opens the same surface and draws one frame; and the
// shipped first session (content/sessions/first-session.txt), reporting game seconds per
// wall-clock second and the longest single frame.
#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "game/session/GameSession.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

using namespace Game::Session;
using Clock = std::chrono::steady_clock;

// Notes when the trace first reports a level started.
class FirstLevelWatch : public std::streambuf {
public:
    Clock::time_point started{};

protected:
    int overflow(int c) override {
        if (c != '\n') {
            _line += static_cast<char>(c);
            return c;
        }
        if (started == Clock::time_point{} && _line.find("\"levelStarted\"") != std::string::npos) started = Clock::now();
        _line.clear();
        return c;
    }

private:
    std::string _line;
};

struct Played {
    SessionResult result;
    double firstLevelMs = 0;
    double longestFrameMs = 0;
};

Played Play(const std::string& script) {
    const auto begin = Clock::now();
    Engine::Host host;
    Engine::DisplaySettings screen;
    screen.mode = Engine::DisplayMode::Headless;
    screen.resizable = false;
    Engine::Display display(host, screen);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("quill-bench-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::istringstream in(script);
    GameSessionSettings settings;
    settings.dataDir = dataDir;
    settings.input = std::get<std::vector<InputStep>>(ParseInputScript(in));
    settings.stepTimeout = 60;
    std::ostringstream errors;
    settings.errors = &errors;
    FirstLevelWatch watch;
    std::ostream trace(&watch);
    settings.trace = &trace;
    Played played;
    GameSession session(settings, &display);
    played.result = session.Run([&] {
        const auto start = Clock::now();
        host.Step();
        std::chrono::duration<double, std::milli> took = Clock::now() - start;
        played.longestFrameMs = std::max(played.longestFrameMs, took.count());
    });
    played.firstLevelMs = std::chrono::duration<double, std::milli>(watch.started - begin).count();
    std::filesystem::remove_all(dataDir);
    return played;
}

void BM_StartUpToFirstLevel(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        Played played = Play("wait 1.7\nquit\n");
        if (played.result.exitStatus != ExitQuit) {
            state.SkipWithError(("the start-up did not end with a quit: " + played.result.reason).c_str());
            return;
        }
        total += played.firstLevelMs;
    }
    state.counters["first_level_ms"] = total / static_cast<double>(state.iterations());
}

void BM_EmptyGameFrame(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Host host;
        Engine::DisplaySettings screen;
        screen.mode = Engine::DisplayMode::Headless;
        Engine::Display display(host, screen);
        host.Step();
    }
}

void BM_FirstSession(benchmark::State& state) {
    std::ifstream file("content/sessions/first-session.txt");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    double gameSeconds = 0, longest = 0;
    for (auto _ : state) {
        Played played = Play(script);
        if (played.result.exitStatus != ExitQuit) {
            state.SkipWithError(("the session did not end with a quit: " + played.result.reason).c_str());
            return;
        }
        gameSeconds += played.result.seconds;
        longest = std::max(longest, played.longestFrameMs);
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["longest_frame_ms"] = longest;
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_EmptyGameFrame", BM_EmptyGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_StartUpToFirstLevel", BM_StartUpToFirstLevel)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_FirstSession", BM_FirstSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
