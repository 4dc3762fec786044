// Per-frame cost of live float tweens, next to a plain loop doing the same interpolation with the
// same easing on as many floats, measured in the same run; and the heap allocations per frame.
#include "bench/AllocationCounter.h"
#include "engine/core/Math.h"
#include "engine/loop/Host.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Engine;

constexpr float Frame = 1.0f / 60;
constexpr float Duration = 1e6f;  // seconds: no tween ends while the benchmark runs
constexpr Ease Curve = Ease::OutQuad;

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/frame"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_TweenUpdate(benchmark::State& state) {
    Host host;
    std::vector<float> values(size_t(state.range(0)));
    for (float& v : values) Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, Duration, {.ease = Curve});
    host.Step();  // past the frame that started them
    long before = Bench::allocations.load();
    for (auto _ : state) host.Tweens().Update(Frame, Frame);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(values.data());
}

// The same interpolation, easing call and time keeping in a flat array.
void BM_PlainLoopBaseline(benchmark::State& state) {
    struct Lane {
        float start = 0, end = 1;
        Ease ease = Curve;
        double elapsed = 0;
        float duration = Duration;
    };
    std::vector<Lane> lanes(size_t(state.range(0)));
    std::vector<float> values(lanes.size());
    long before = Bench::allocations.load();
    for (auto _ : state) {
        for (size_t i = 0; i < lanes.size(); ++i) {
            Lane& lane = lanes[i];
            lane.elapsed += Frame;
            values[i] = Lerp(lane.start, lane.end, Evaluate(lane.ease, float(lane.elapsed / lane.duration)));
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(values.data());
}

}  // namespace

BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainLoopBaseline)->Arg(1000)->Arg(10000);
