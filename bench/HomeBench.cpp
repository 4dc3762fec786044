// The game from its first scene, headless at 540 x 960 with pixels:
// - the wall time from starting the quill process to the trace line of the furthest level's start
//   (the process's loading, the splash, its loading bar and fades included; headless frames run on
//   the virtual clock, so the timed fades and the bar cost only the frames drawn for them), against
//   the same executable started to print its version;
// - the same inside this process, from creating the host to that line, against an empty host that
//   opens the same surface and draws one frame;
// - the shipped first session (content/sessions/first-session.txt): game seconds per wall-clock
//   second and the longest single frame (with its frame number);
// - the frame in which the level panel is shown with 5, 200 and 2000 levels.
// Run from the repository root (content/ is read from there).
#include "bench/TimedSession.h"
#include "engine/app/Display.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/ScrollList.h"
#include "game/GameTypes.h"
#include "game/menu/MenuPanels.h"
#include "game/session/GameSession.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace Game::Session;
using Clock = std::chrono::steady_clock;

// Notes when the trace first reports a level started, and the frames that ask for a save (a win
// and the next level's button).
class FirstLevelWatch : public std::streambuf {
public:
    Clock::time_point started{};
    std::vector<int64_t> saveFrames;

protected:
    int overflow(int c) override {
        if (c != '\n') {
            _line += static_cast<char>(c);
            return c;
        }
        if (started == Clock::time_point{} && _line.find("\"levelStarted\"") != std::string::npos)
            started = Clock::now();
        if (_line.find("\"lvcom\"") != std::string::npos ||
            (_line.find("\"buttonPressed\"") != std::string::npos && _line.find("buttonNextLevel") != std::string::npos))
            saveFrames.push_back(FrameOf(_line));
        _line.clear();
        return c;
    }

private:
    static int64_t FrameOf(const std::string& line) {
        const size_t at = line.find("\"frame\":");
        return at == std::string::npos ? 0 : std::stoll(line.substr(at + 8));
    }

    std::string _line;
};

struct Played : Bench::TimedSession {
    double firstLevelMs = 0;
    // The longest wall and processor time of the frames that asked for a save.
    double saveFrameMs = 0, saveFrameCpuMs = 0;
};

Played Play(const std::string& script) {
    FirstLevelWatch watch;
    std::ostream trace(&watch);
    Played played{Bench::PlayTimedSession({.script = script, .trace = &trace, .folderName = "quill-bench-home"})};
    played.firstLevelMs = std::chrono::duration<double, std::milli>(watch.started - played.begun).count();
    for (int64_t frame : watch.saveFrames) {
        if (frame < 1 || static_cast<size_t>(frame) > played.frameMs.size()) continue;
        played.saveFrameMs = std::max(played.saveFrameMs, played.frameMs[static_cast<size_t>(frame - 1)]);
        played.saveFrameCpuMs = std::max(played.saveFrameCpuMs, played.frameCpuMs[static_cast<size_t>(frame - 1)]);
    }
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
        Engine::Display display(host, Bench::HeadlessScreen());
        host.Step();
    }
}

void BM_FirstSession(benchmark::State& state) {
    std::ifstream file("content/sessions/first-session.txt");
    const std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    double gameSeconds = 0, longest = 0, longestCpu = 0, saveFrame = 0, saveFrameCpu = 0;
    int64_t longestAt = 0;
    for (auto _ : state) {
        Played played = Play(script);
        saveFrame = std::max(saveFrame, played.saveFrameMs);
        saveFrameCpu = std::max(saveFrameCpu, played.saveFrameCpuMs);
        if (played.result.exitStatus != ExitQuit) {
            state.SkipWithError(("the session did not end with a quit: " + played.result.reason).c_str());
            return;
        }
        gameSeconds += played.result.seconds;
        longestCpu = std::max(longestCpu, played.longestFrameCpuMs);
        if (played.longestFrameMs > longest) {
            longest = played.longestFrameMs;
            longestAt = played.longestFrame;
        }
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_at"] = static_cast<double>(longestAt);
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["save_frame_ms"] = saveFrame;
    state.counters["save_frame_cpu_ms"] = saveFrameCpu;
}

// The quill executable next to this one.
std::string QuillPath() {
    std::error_code error;
    return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "quill").string();
}

// Milliseconds from spawning quill with `arguments` to the first line of its standard output that
// contains `awaited` (to its exit when `awaited` is empty); negative when it never came.
double SpawnUntil(std::vector<std::string> arguments, const std::string& awaited) {
    const std::string quill = QuillPath();
    std::vector<char*> argv{const_cast<char*>(quill.c_str())};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, quill.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double took = -1;
    std::string line;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        for (ssize_t i = 0; i < n && took < 0; ++i) {
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (!awaited.empty() && line.find(awaited) != std::string::npos)
                took = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            line.clear();
        }
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    if (awaited.empty() && spawned == 0) took = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    return took;
}

void BM_ProcessStartToFirstLevel(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("quill-bench-process-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "start.txt").string();
    std::ofstream(script) << "wait 1.7\nquit\n";
    double total = 0, version = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");
        const double ms =
            SpawnUntil({"--headless", "--data-dir", (folder / "data").string(), "--input", script, "--trace", "-"},
                       "\"levelStarted\"");
        if (ms < 0) {
            state.SkipWithError("quill never reported the level's start");
            break;
        }
        total += ms;
        version += SpawnUntil({"--version"}, "");
    }
    std::filesystem::remove_all(folder);
    state.counters["first_level_ms"] = total / static_cast<double>(state.iterations());
    state.counters["version_only_ms"] = version / static_cast<double>(state.iterations());
}

// The menu scene on its own (no game context: nothing enters it), with the level panel shown and
// filled with state.range(0) levels in one frame; timed per show, hidden again in between.
void BM_LevelPanelShown(benchmark::State& state) {
    Engine::Host host;
    Engine::Display display(host, Bench::HeadlessScreen());
    Game::RegisterGameTypes();
    Engine::AssetCatalog catalog(Engine::CatalogSettings{.root = "content"});
    Engine::SceneManager scenes(catalog);
    auto load = scenes.LoadSceneAsync("Menu");
    while (load && !load->IsDone()) host.Step();
    auto views = Engine::World::Current().FindAll<Game::Views::PanelLevelView>();
    if (!load || load->Failed() || views.empty()) {
        state.SkipWithError("the menu scene or its level panel did not load");
        return;
    }
    Game::Views::PanelLevelView& panel = *views.front();
    panel.Initialize();
    panel.Hide();
    host.Step();
    const auto levels = static_cast<int32_t>(state.range(0));
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        panel.Show();
        panel.Init(levels, levels * 3 / 5);
        host.Step();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        longest = std::max(longest, took * 1000);
        panel.Hide();
        host.Step();
    }
    state.counters["longest_ms"] = longest;
    state.counters["item_objects"] = static_cast<double>(panel.Container()->VisibleItems().size());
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
    benchmark::RegisterBenchmark("BM_ProcessStartToFirstLevel", BM_ProcessStartToFirstLevel)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("BM_FirstSession", BM_FirstSession)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_LevelPanelShown", BM_LevelPanelShown)
        ->Arg(5)
        ->Arg(200)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
