// The game played by a script through its executable's session, headless at 540 x 960: the three
// demo levels in a row (win, win, a fail past the checkpoint continued from it, win) without pixels
// and with them, reporting game seconds per wall-clock second and the longest single frame (scene
// changes and saves included); and a hundred automatic restarts of a failed level, reporting the
// resident memory after the 10th and the 100th. The baseline is an empty host stepping as many
// frames as the session.
#include "bench/TimedSession.h"
#include "bench/TimesReporter.h"
#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "game/session/GameSession.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

using namespace Game::Session;

// Plays scripted game sessions and sets their speed and memory against an empty host. The program
// first plays the script below once, untimed, to learn its frame count, which becomes the length
// of the bare-frame baseline. The benchmarks then run under a reporter that can add time ratios
// after the results. A session that ends in anything but a quit is reported as an error, so a
// script that stalls yields no figures. The restart benchmark takes its memory readings from
// inside the session, through a stream buffer that watches the trace.
constexpr const char* kThreeLevels = R"(choose opt_watering_can
choose opt_peek
press VictoryView/buttonNextLevel
choose opt_follow_pim
choose opt_paper
press VictoryView/buttonNextLevel
choose opt_walk_slowly
choose opt_lily_pad
press GameRestartView/buttonRestart
choose opt_blow
wait 1
quit
)";

// The first start is not a restart, so 100 restarts make 101 level starts.
constexpr int kRestarts = 100;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100
    // MB. If the file cannot be read, the result is 0.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process so far, so a
    // benchmark's figure also reflects what ran before it.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Counts the trace's "levelStarted" lines and notes the resident memory at the 10th and the last.
class RestartCounter : public std::streambuf {
public:
    int starts = 0;
    double afterTenth = 0;
    double afterLast = 0;

protected:
    // No buffer is ever set, so each character written to the stream arrives here. Text gathers in
    // _line until a newline completes it, and only then is it searched.
    int overflow(int c) override {
        if (c == '\n') {
            if (_line.find("\"levelStarted\"") != std::string::npos) {
                ++starts;
                // Start 11 is the 10th restart and start 101 the 100th. Memory is read while the
                // session is still running, at the moment the trace line is written.
                if (starts == 11) afterTenth = ResidentMegabytes();
                if (starts == kRestarts + 1) afterLast = ResidentMegabytes();
            }
            _line.clear();
        } else {
            _line += static_cast<char>(c);
        }
        return c;
    }

private:
    std::string _line;
};

Bench::TimedSession PlaySession(const std::string& script, Engine::DisplayMode mode, std::ostream* trace = nullptr) {
    return Bench::PlayTimedSession(
        {.script = script, .mode = mode, .trace = trace, .stepTimeout = 120, .folderName = "quill-bench-game"});
}

void BM_ThreeLevels(benchmark::State& state, Engine::DisplayMode mode) {
    double gameSeconds = 0, longest = 0, longestCpu = 0;
    for (auto _ : state) {
        Bench::TimedSession played = PlaySession(kThreeLevels, mode);
        if (played.result.exitStatus != ExitQuit) {
            state.SkipWithError(("the session did not end with a quit: " + played.result.reason).c_str());
            return;
        }
        gameSeconds += played.result.seconds;
        // Game seconds add up over the iterations, while the longest frame is the worst of them
        // all.
        longest = std::max(longest, played.longestFrameMs);
        longestCpu = std::max(longestCpu, played.longestFrameCpuMs);
    }
    // The library divides a rate counter by the elapsed time, which is wall-clock time under
    // UseRealTime: 60 game seconds played in 2 seconds show as 30.
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_frame_cpu_ms"] = longestCpu;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

void BM_Restarts(benchmark::State& state) {
    std::string script;
    // The inclusive bound writes 101 choices, one for the first start and one for each of the 100
    // restarts.
    for (int i = 0; i <= kRestarts; ++i) script += "choose opt_pond\n";
    script += "wait 1\nquit\n";
    RestartCounter counter;
    for (auto _ : state) {
        // The stream only borrows the counter, which is declared outside the loop and can be read
        // once the session has ended.
        std::ostream trace(&counter);
        Bench::TimedSession played = PlaySession(script, Engine::DisplayMode::Null, &trace);
        if (played.result.exitStatus != ExitQuit) {
            state.SkipWithError(("the restarts did not end with a quit: " + played.result.reason).c_str());
            return;
        }
    }
    state.counters["rss_after_10_mb"] = counter.afterTenth;
    state.counters["rss_after_100_mb"] = counter.afterLast;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

// Creating and destroying the host is part of the time. At 60 frames per game second, 1800 frames
// count as 30 seconds.
void BM_BareFrames(benchmark::State& state, int frames) {
    for (auto _ : state) {
        Engine::Host host;
        host.StepFrames(frames);
    }
    state.counters["game_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / 60.0, benchmark::Counter::kIsRate);
}

class RatioReporter : public Bench::TimesReporter {
public:
    void Finalize() override {
        TimesReporter::Finalize();
        std::printf("\nTime of a session / the bare frames of its length:\n");
        for (const char* mode : {"no_pixels", "pixels"}) {
            std::string play = std::string("BM_ThreeLevels/") + mode + "/real_time";
            // Nothing is printed for a ratio that is not above zero.
            if (double ratio = Ratio(play, "BM_BareFrames/real_time"); ratio > 0)
                std::printf("  %-40s %10.1f\n", play.c_str(), ratio);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Switched off before the first session, so that log output does not weigh on the timings.
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    // The frame count is an argument of the baseline, so this play must come before the
    // registrations. It runs whichever benchmarks are selected, and its memory counts towards the
    // process peak.
    const int frames = static_cast<int>(PlaySession(kThreeLevels, Engine::DisplayMode::Null).result.frames);
    benchmark::RegisterBenchmark("BM_BareFrames", BM_BareFrames, frames)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Registered ahead of the play with pixels, so in the default order its peak memory is read
    // before pixels are drawn. Both share the baseline's unit, which keeps the times comparable.
    benchmark::RegisterBenchmark("BM_ThreeLevels/no_pixels", BM_ThreeLevels, Engine::DisplayMode::Null)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_ThreeLevels/pixels", BM_ThreeLevels, Engine::DisplayMode::Headless)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    // One iteration only: the start count is not reset between sessions, so a second one would
    // carry on past 101 and take no new readings.
    benchmark::RegisterBenchmark("BM_Restarts", BM_Restarts)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
