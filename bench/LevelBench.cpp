// The demo levels played to the end along their winning paths: logic alone (the null display, as
// `quill-play --no-render`: no draw list is built), building each frame's draw list without
// rasterizing it, and with pixels (the software surface) at 540 x 960 and 1080 x 1920.
// Each reports the game seconds played per wall-clock second and the peak resident memory of the
// process so far; the baseline is an empty host stepping as many frames as the level, and the
// ratios printed at the end compare each play with it.
// The rasterizer alone on the levels' own frames: every tenth frame of a play drawn on one, two and
// four threads (the time spent rasterizing only), against one thread, and a frame's cost in
// full-frame fills (the memory floor of a frame at that size).
#include "bench/FrameFill.h"
#include "bench/TimesReporter.h"
#include "engine/core/Log.h"
#include "engine/loop/Host.h"
#include "engine/app/Display.h"
#include "engine/render/software/SoftwareFrame.h"
#include "game/player/LevelPlayer.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct DemoLevel {
    std::string name;
    std::vector<std::string> choices;  // the winning path
};

const std::vector<DemoLevel> kLevels = {
    {"Level1", {"opt_watering_can", "opt_peek"}},
    {"Level2", {"opt_follow_pim", "opt_paper"}},
    {"Level3", {"opt_walk_slowly", "opt_blow"}},
};

// A play with pixels takes seconds, so it runs once.
constexpr int kPixelIterations = 1;

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// How a play is drawn.
struct Drawing {
    const char* name;
    Engine::DisplayMode mode = Engine::DisplayMode::Null;
    bool drawList = false;  // null mode: build the draw list all the same
    int width = 540, height = 960;
};

const Drawing kLogic{"logic"};
const Drawing kDrawings[] = {
    kLogic,
    {"draw_list", Engine::DisplayMode::Null, true},
    {"pixels_540x960", Engine::DisplayMode::Headless},
    {"pixels_1080x1920", Engine::DisplayMode::Headless, false, 1080, 1920},
};

// Called in the render phase of every frame, after the display has built it.
using FrameHandler = std::function<void(const Engine::DrawList&)>;

Game::Player::PlayResult PlayOnce(const DemoLevel& level, const Drawing& drawing, const FrameHandler& onFrame = {}) {
    Engine::Host host;
    Engine::Display display(host, {.width = drawing.width,
                                   .height = drawing.height,
                                   .mode = drawing.mode,
                                   .title = "bench",
                                   .resizable = false,
                                   .fonts = {},
                                   .drawListWithoutPixels = drawing.drawList,
                                   .raster = {}});
    std::ostringstream errors;
    Game::Player::LevelPlayerSettings settings;
    settings.level = level.name;
    settings.chooseNames = level.choices;
    settings.errors = &errors;
    Engine::Host::HandlerId handler{};
    if (onFrame) handler = host.AddPhaseHandler(Engine::FramePhase::Render, [&] { onFrame(display.LastFrame()); });
    Game::Player::PlayResult result = Game::Player::LevelPlayer(settings, &display).Play();
    if (onFrame) host.RemovePhaseHandler(handler);
    return result;
}

void ReportCounters(benchmark::State& state, double gameSeconds) {
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

void BM_Play(benchmark::State& state, const DemoLevel& level, const Drawing& drawing) {
    double gameSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        Game::Player::PlayResult result = PlayOnce(level, drawing);
        if (result.exitStatus != Game::Player::ExitCompleted) {
            state.SkipWithError(("the level did not complete: " + result.reason).c_str());
            return;
        }
        gameSeconds += result.seconds;
        frames += result.frames;
    }
    state.SetItemsProcessed(frames);
    ReportCounters(state, gameSeconds);
}

// How the rasterizer-only rows draw: at which size, on how many threads.
struct Rasterizing {
    const char* name;
    int width, height;
    Engine::RasterSettings raster;
};

const Rasterizing kRasterizings[] = {
    {"540x960_1_thread", 540, 960, {.threads = 1}},
    {"540x960_2_threads", 540, 960, {.threads = 2}},
    {"1080x1920_1_thread", 1080, 1920, {.threads = 1}},
    {"1080x1920_2_threads", 1080, 1920, {.threads = 2}},
    {"1080x1920_4_threads", 1080, 1920, {.threads = 4}},
};

// Manual time: only the rasterizing of every tenth frame counts, not the play around it.
void BM_Rasterize(benchmark::State& state, const DemoLevel& level, const Rasterizing& rasterizing) {
    Engine::SoftwareFrame frame(rasterizing.width, rasterizing.height, rasterizing.raster);
    const Drawing drawList{"draw_list", Engine::DisplayMode::Null, true, rasterizing.width, rasterizing.height};
    int64_t frames = 0;
    for (auto _ : state) {
        std::chrono::duration<double> spent{};
        int seen = 0;
        PlayOnce(level, drawList, [&](const Engine::DrawList& list) {
            if (++seen % 10 != 0) return;
            auto start = std::chrono::steady_clock::now();
            frame.Draw(list);
            spent += std::chrono::steady_clock::now() - start;
            ++frames;
        });
        state.SetIterationTime(spent.count());
    }
    state.SetItemsProcessed(frames);
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_FillFrameOnce(benchmark::State& state, int width, int height) { Bench::FillFrames(state, width, height); }

// The baseline: an empty host stepping the same number of frames (on the same 1/60 s clock).
void BM_BareFrames(benchmark::State& state, int64_t frames) {
    for (auto _ : state) {
        Engine::Host host;
        host.StepFrames(static_cast<int>(frames));
    }
    state.SetItemsProcessed(state.iterations() * frames);
    ReportCounters(state, static_cast<double>(state.iterations() * frames) / 60.0);
}

// Prints each play's time as a ratio to the bare frames of its level.
class RatioReporter : public Bench::TimesReporter {
public:
    void Finalize() override {
        TimesReporter::Finalize();
        std::printf("\nTime of a play / the bare frames of its level:\n");
        for (const DemoLevel& level : kLevels) {
            std::string bare = Named("BM_BareFrames/" + level.name + "/");
            for (const Drawing& drawing : kDrawings) {
                std::string play = Named("BM_Play/" + level.name + "/" + drawing.name + "/");
                if (double ratio = Ratio(play, bare); ratio > 0) std::printf("  %-48s %10.1f\n", play.c_str(), ratio);
            }
        }
        std::printf("\nRasterizing a frame on one thread, in full-frame fills; one thread / more threads:\n");
        for (const DemoLevel& level : kLevels)
            for (const char* size : {"540x960", "1080x1920"}) {
                std::string one = Named("BM_Rasterize/" + level.name + "/" + size + "_1_thread");
                double frames = Counter(one, "frames"), fill = RealTime(Named(std::string("BM_FillFrameOnce/") + size));
                if (frames > 0 && fill > 0) std::printf("  %-48s %10.2f\n", one.c_str(), RealTime(one) / frames / fill);
                for (const char* threads : {"_2_threads", "_4_threads"}) {
                    std::string more = Named("BM_Rasterize/" + level.name + "/" + size + threads);
                    if (double ratio = RealRatio(one, more); ratio > 0) std::printf("  %-48s %10.2f\n", more.c_str(), ratio);
                }
            }
    }

private:
    // The full name of the run that starts with `prefix` (the library appends what it was run with).
    std::string Named(const std::string& prefix) const {
        auto found = Times().lower_bound(prefix);
        return found != Times().end() && found->first.starts_with(prefix) ? found->first : prefix;
    }
};

void RegisterBenchmarks() {
    for (auto [name, width, height] : {std::tuple{"540x960", 540, 960}, std::tuple{"1080x1920", 1080, 1920}})
        benchmark::RegisterBenchmark((std::string("BM_FillFrameOnce/") + name).c_str(), BM_FillFrameOnce, width, height)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const DemoLevel& level : kLevels) {
        // One play without pixels first, to learn how many frames the level runs.
        int64_t frames = PlayOnce(level, kLogic).frames;
        // All in one unit: the reporter keeps each time in its benchmark's unit.
        benchmark::RegisterBenchmark(("BM_BareFrames/" + level.name).c_str(), BM_BareFrames, frames)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const Drawing& drawing : kDrawings) {
            auto* play = benchmark::RegisterBenchmark(("BM_Play/" + level.name + "/" + drawing.name).c_str(), BM_Play,
                                                      level, drawing)
                             ->Unit(benchmark::kMillisecond)
                             ->UseRealTime();
            if (drawing.mode != Engine::DisplayMode::Null) play->Iterations(kPixelIterations);
        }
        for (const Rasterizing& rasterizing : kRasterizings)
            benchmark::RegisterBenchmark(("BM_Rasterize/" + level.name + "/" + rasterizing.name).c_str(), BM_Rasterize,
                                         level, rasterizing)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(kPixelIterations);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    RegisterBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
