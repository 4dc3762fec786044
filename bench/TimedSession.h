#pragma once
// One game session in this process, played from an input script in a fresh data folder, with the
// time of its longest frame: what the game benchmarks start from.
#include "engine/app/Display.h"
#include "engine/loop/Host.h"
#include "game/session/GameSession.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Bench {

struct TimedSessionSettings {
    std::string script;  // the player's input, one step a line
    Engine::DisplayMode mode = Engine::DisplayMode::Headless;
    std::ostream* trace = nullptr;
    double stepTimeout = 30;                         // game seconds
    std::string folderName = "quill-bench-session";  // of the data folder, below the temporary folder
};

struct TimedSession {
    Game::Session::SessionResult result;
    std::chrono::steady_clock::time_point begun;  // before the host was made
    double longestFrameMs = 0;
    int64_t longestFrame = 0;  // its number, from 1
    // The most processor time a frame took: what the frame itself costs on a machine so loaded
    // that wall time also counts the waits for a core (blocking writes are not in it).
    double longestFrameCpuMs = 0;
    // Every frame's wall and processor time, by frame number - 1.
    std::vector<double> frameMs, frameCpuMs;
};

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The surface in memory, at quill's size, that a headless run draws on.
inline Engine::DisplaySettings HeadlessScreen(Engine::DisplayMode mode = Engine::DisplayMode::Headless) {
    Engine::DisplaySettings screen;
    screen.mode = mode;
    screen.resizable = false;
    return screen;
}

inline TimedSession PlayTimedSession(const TimedSessionSettings& run) {
    TimedSession played;
    played.begun = std::chrono::steady_clock::now();
    Engine::Host host;
    Engine::Display display(host, HeadlessScreen(run.mode));
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / (run.folderName + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::istringstream in(run.script);
    Game::Session::GameSessionSettings settings;
    settings.dataDir = dataDir;
    settings.input = std::get<std::vector<Game::Session::InputStep>>(Game::Session::ParseInputScript(in));
    settings.stepTimeout = run.stepTimeout;
    std::ostringstream errors;
    settings.errors = &errors;
    settings.trace = run.trace;
    Game::Session::GameSession session(settings, &display);
    int64_t frame = 0;
    played.result = session.Run([&] {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        host.Step();
        ++frame;
        played.frameCpuMs.push_back(ThreadCpuMs() - cpuStart);
        played.longestFrameCpuMs = std::max(played.longestFrameCpuMs, played.frameCpuMs.back());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        played.frameMs.push_back(took.count());
        if (took.count() > played.longestFrameMs) {
            played.longestFrameMs = took.count();
            played.longestFrame = frame;
        }
    });
    std::filesystem::remove_all(dataDir);
    return played;
}

}  // namespace Bench
