// Pulling a 1 MB sheet from a loopback sheet service, transfer included, next to deserializing the
// same text from memory in the same run; and the frame times while an asynchronous pull
// downloads, next to the same frames without a download.
#include "apps/sheet-server/SheetServer.h"
#include "bench/SheetRows.h"
#include "bench/TimesReporter.h"
#include "data/sheet/RSDAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/loop/Host.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using namespace Kestra::Sheet;
namespace fs = std::filesystem;

using Bench::RegisterTextRow;

constexpr int RowCount = 9600;  // about 1 MB

// The sheet service over a temporary folder holding the sheet, for the whole run.
struct Service {
    fs::path root = fs::temp_directory_path() / fmt::format("quill-sheet-bench-{}", ::getpid());
    std::string rows = Bench::TextRows(RowCount);
    std::unique_ptr<Tools::SheetServer> server;

    Service() {
        fs::create_directories(root / "bench");
        std::ofstream(root / "bench" / "Localization.json", std::ios::binary) << rows;
        server = std::make_unique<Tools::SheetServer>(Tools::SheetServerSettings{.root = root});
        if (!server->Start()) throw std::runtime_error("cannot bind 127.0.0.1");
    }
    ~Service() {
        server.reset();
        fs::remove_all(root);
    }
    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", server->Port()); }
    std::string SheetText() const { return R"({"Localization":)" + rows + "}"; }
};

Service& TheService() {
    static Service service;
    return service;
}

std::unique_ptr<RSDAsset> MakeAsset(Engine::Component* owner) {
    auto asset = std::make_unique<RSDAsset>(RSDAssetSettings{
        .name = "bench", .serverURL = TheService().Url(), .spreadsheetId = "bench",
        .sheets = {{"Localization", "Bench.TextRow"}}});
    asset->Init(owner, nullptr);
    return asset;
}

void BM_PullSheetBlocking(benchmark::State& state) {
    RegisterTextRow();
    auto asset = MakeAsset(nullptr);
    for (auto _ : state)
        if (!asset->PullData()) state.SkipWithError("the pull failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheService().rows.size()));
}

void BM_DeserializeFromMemoryBaseline(benchmark::State& state) {
    RegisterTextRow();
    auto asset = MakeAsset(nullptr);
    const std::string text = TheService().SheetText();
    for (auto _ : state) benchmark::DoNotOptimize(asset->DeserializeData(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

struct Owner : Engine::ComponentOf<Owner> {};

// The main thread's CPU time: on a shared machine a frame's wall time mostly says when the
// scheduler let the thread run.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double StepMilliseconds(Engine::Host& host) {
    double start = ThreadMilliseconds();
    host.Step();
    return ThreadMilliseconds() - start;
}

// The longest frame while the download runs (the frame that parses the answer reported apart),
// and the longest of as many frames without a download.
void BM_FramesDuringAsyncPull(benchmark::State& state) {
    RegisterTextRow();
    double longestDownloading = 0, longestIdle = 0, completionFrame = 0, frames = 0;
    for (auto _ : state) {
        Engine::Host host;
        auto asset = MakeAsset(&host.GetWorld().CreateObject("owner").AddComponent<Owner>());
        bool done = false;
        asset->PullData([&](bool) { done = true; });
        int count = 0;
        while (!done) {
            double ms = StepMilliseconds(host);
            if (done) completionFrame = std::max(completionFrame, ms);
            else longestDownloading = std::max(longestDownloading, ms);
            ++count;
        }
        for (int i = 0; i < count; ++i) longestIdle = std::max(longestIdle, StepMilliseconds(host));
        frames += count;
    }
    state.counters["downloading_max_ms"] = longestDownloading;
    state.counters["idle_max_ms"] = longestIdle;
    state.counters["parse_frame_ms"] = completionFrame;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PullSheetBlocking)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeserializeFromMemoryBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramesDuringAsyncPull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    Bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("1 MB pull from the loopback service / deserializing it from memory: %.2fx (goal: within 1.5x)\n",
                reporter.RealRatio("BM_PullSheetBlocking/real_time", "BM_DeserializeFromMemoryBaseline/real_time"));
    std::printf("the same in the main thread's CPU time (the server's thread left out): %.2fx\n",
                reporter.Ratio("BM_PullSheetBlocking/real_time", "BM_DeserializeFromMemoryBaseline/real_time"));
    benchmark::Shutdown();
}
