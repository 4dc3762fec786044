// quill-play --watch: the time from saving a file the level read to the first frame of the next
// run's level (its gameplay scene loaded), drawn with pixels at 540 x 960 on a copy of the demo
// content (Level1, saved 30 frames into each run). The baseline is a level player started cold in
// the same display, from its construction to its level's first frame. A window
// polls the watcher once a frame: add up to 16.7 ms while the picture moves, 67 ms while it stands
// still (an error on screen); the goal is 300 ms in all.
#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/platform/FileWatcher.h"
#include "game/player/LevelWatch.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const bool quiet = [] {
    Engine::Log::SetEnabled(false);
    return true;
}();

constexpr int kFramesBeforeSave = 30;

// A copy of the demo content, gone with the benchmark.
struct ContentCopy {
    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "quill-watch-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root = pattern;
        fs::copy("content", root, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code error;
        fs::remove_all(root, error);
    }
    fs::path root;
};

Engine::DisplaySettings Pixels() {
    Engine::DisplaySettings settings;
    settings.mode = Engine::DisplayMode::Headless;
    return settings;
}

Game::Player::LevelPlayerSettings Level(const fs::path& root, std::ostream& errors) {
    Game::Player::LevelPlayerSettings settings;
    settings.level = "Level1";
    settings.contentRoot = root;
    settings.chooseNames = {"opt_watering_can", "opt_peek"};
    settings.errors = &errors;
    return settings;
}

void SaveToNextRunsFirstFrame(benchmark::State& state) {
    ContentCopy content;
    Engine::Host host;
    Engine::Display display(host, Pixels());
    Engine::FileWatcher watcher;
    std::ostringstream errors;
    Game::Player::LevelWatchSettings settings;
    settings.player = Level(content.root, errors);
    settings.display = &display;
    std::optional<Game::Player::LevelWatch> watch;
    int runFrames = 0, lastRun = 0;
    Clock::time_point saved;
    settings.load = [&] {
        host.Step();
        return true;
    };
    settings.step = [&] {
        host.Step();
        if (watch->Runs() != lastRun) {
            lastRun = watch->Runs();
            runFrames = 0;
            if (lastRun > 1) state.SetIterationTime(std::chrono::duration<double>(Clock::now() - saved).count());
        }
        if (++runFrames != kFramesBeforeSave) return true;
        if (!state.KeepRunning()) return false;
        saved = Clock::now();
        std::ofstream(content.root / "levels/level1.lua", std::ios::app) << "\n";
        return true;
    };
    watch.emplace(std::move(settings), watcher);
    watch->Run();
}

void ColdStartToFirstFrame(benchmark::State& state) {
    ContentCopy content;
    Engine::Host host;
    Engine::Display display(host, Pixels());
    std::ostringstream errors;
    for (auto _ : state) {
        auto start = Clock::now();
        Game::Player::LevelPlayer player(Level(content.root, errors), &display);
        player.Play([&] {
            host.Step();
            if (!player.Started()) return;
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            player.Stop();
        });
        host.Step();  // what the run left goes
    }
}

}  // namespace

BENCHMARK(SaveToNextRunsFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ColdStartToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
