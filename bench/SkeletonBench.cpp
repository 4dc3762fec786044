// Costs of a skeletal character, each reported as a ratio against a baseline measured in the same
// run: building the frame's mesh against copying a prebuilt mesh of the same size, posing from the
// animation state against recomputing the bone transforms alone, and loading a skeleton file
// against parsing its JSON alone.
#include "bench/AllocationCounter.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace {

using namespace Engine;

constexpr int kBones = 24;

// The four shapes take turns by slot index, so 24 bones get six of each. The polygon is concave:
// its vertex at (0.5, 1) cuts a notch between (1, 2) and (0, 2).
std::string Attachment(int i) {
    switch (i % 4) {
        case 0:
            return R"({"type": "ellipse", "width": 1, "height": 0.6, "segments": 32})";
        case 1:
            return R"({"type": "roundedRectangle", "width": 1, "height": 2, "radius": 0.2})";
        case 2:
            return R"({"type": "rectangle", "width": 0.5, "height": 2, "x": 0.5})";
        default:
            return R"({"type": "polygon", "vertices": [[0, 0], [1, 0], [1.5, 1], [1, 2], [0.5, 1], [0, 2]]})";
    }
}

// A character of kBones bones in a binary tree, a slot on each, and a walk cycle keying every bone.
std::string CharacterJson() {
    std::string bones, slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        // Bones 1 and 2 hang from b0, 3 and 4 from b1, and 23 from b11. A parent's index is always
        // below its child's, so it comes first in the array; b0 alone has no parent.
        std::string parent = i ? fmt::format(R"(, "parent": "b{0}")", (i - 1) / 2) : "";
        bones += fmt::format(R"({0}{{"name": "b{1}"{2}, "x": 1, "rotation": {3}}})", i ? "," : "", i, parent, i * 7);
        slots += fmt::format(R"({0}{{"name": "s{1}", "bone": "b{1}", "attachment": "a"}})", i ? "," : "", i);
        skin += fmt::format(R"({0}"s{1}": {{"a": {2}}})", i ? "," : "", i, Attachment(i));
        // The keys at times 0 and 1 are written alike in both timelines, so the cycle ends in the
        // pose it starts from.
        timelines += fmt::format(
            R"({0}"b{1}": {{"rotate": [{{"time": 0}}, {{"time": 0.25, "value": 20}}, {{"time": 0.5}}, {{"time": 0.75, "value": -20}}, {{"time": 1}}],
                 "translate": [{{"time": 0}}, {{"time": 0.5, "y": 0.1, "curve": "stepped"}}, {{"time": 1}}]}})",
            i ? "," : "", i);
    }
    // In a format string a doubled brace stands for a single one, so each literal brace of the
    // JSON is written twice around the numbered arguments.
    return fmt::format(R"({{"bones": [{0}], "slots": [{1}], "skins": {{"default": {{{2}}}}},
                           "animations": {{"walk": {{"bones": {{{3}}}}}}}}})",
                       bones, slots, skin, timelines);
}

// Built on the first call and then shared, so the two loading benchmarks parse the very same text.
const std::string& Text() {
    static const std::string text = CharacterJson();
    return text;
}

// Parsed once; the skeletons and the animation state of the benchmarks are all made from this one
// read-only object.
std::shared_ptr<const SkeletonData> Data() {
    static const auto data = ParseSkeletonJson(Text(), "bench.json").data;
    return data;
}

// The caller reads the counter just before its loop and passes it as `before`. The result is an
// average: 5 allocations in 1000 iterations show as 0.005.
void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(double(Bench::allocations.load() - before) / double(state.iterations()));
}

void BM_CopyPrebuiltMesh(benchmark::State& state) {
    Skeleton skeleton(Data());
    SkeletonMesh prebuilt, mesh;
    // The source mesh is built once outside the loop, which then times only the copying of its
    // vertices and indices.
    skeleton.BuildMesh(Affine{}, prebuilt);
    for (auto _ : state) {
        mesh.vertices.assign(prebuilt.vertices.begin(), prebuilt.vertices.end());
        mesh.indices.assign(prebuilt.indices.begin(), prebuilt.indices.end());
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(prebuilt.TriangleCount());
}
BENCHMARK(BM_CopyPrebuiltMesh);

void BM_BuildMesh(benchmark::State& state) {
    Skeleton skeleton(Data());
    SkeletonMesh mesh;
    Affine toWorld = Affine::Trs({3, 4, 0}, 10, {-1, 1, 1});
    // This first build lets the mesh get its storage before the counter is read, so the reported
    // allocations are those of repeated builds into the same mesh.
    skeleton.BuildMesh(toWorld, mesh);
    long before = Bench::allocations.load();
    for (auto _ : state) {
        skeleton.BuildMesh(toWorld, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_BuildMesh);

void BM_UpdateWorldTransform(benchmark::State& state) {
    Skeleton skeleton(Data());
    for (auto _ : state) {
        skeleton.UpdateWorldTransform();
        benchmark::DoNotOptimize(skeleton.Bones().back().world);
    }
}
BENCHMARK(BM_UpdateWorldTransform);

void BM_AnimateFrame(benchmark::State& state) {
    Skeleton skeleton(Data());
    AnimationState animation(Data());
    animation.SetAnimation(0, "walk", true);
    // Read after the setup, whose allocations are left out. No frame has run yet, so what the
    // first one allocates is part of the average.
    long before = Bench::allocations.load();
    for (auto _ : state) {
        // Sixty of these steps cover the one-second walk. The order matters: the time advances,
        // the pose is applied to the bones, and only then are the world transforms computed from
        // it.
        animation.Update(1 / 60.0f);
        animation.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        benchmark::DoNotOptimize(skeleton.Bones().back().world);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_AnimateFrame);

void BM_ParseJsonOnly(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
}
BENCHMARK(BM_ParseJsonOnly);

void BM_LoadSkeleton(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ParseSkeletonJson(Text(), "bench.json"));
}
BENCHMARK(BM_LoadSkeleton);

// Prints the usual table, then each measured cost over its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times are kept by benchmark name, and a later run of the same name replaces the earlier one.
    // The benchmarks here set no unit of their own, so the times are in the library's default,
    // nanoseconds.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) _nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    // The library calls this after the last run, when both times of each pair are known.
    void Finalize() override {
        ConsoleReporter::Finalize();
        Print("BM_BuildMesh", "BM_CopyPrebuiltMesh");
        Print("BM_AnimateFrame", "BM_UpdateWorldTransform");
        Print("BM_LoadSkeleton", "BM_ParseJsonOnly");
    }

private:
    void Print(const std::string& measured, const std::string& baseline) {
        // A command-line filter can leave out either benchmark, and then the pair is skipped. The
        // check also keeps operator[] from adding a zero entry and dividing by it. Times of 300
        // and 200 print 1.50.
        if (_nanoseconds.count(measured) && _nanoseconds.count(baseline))
            fmt::print("{0} / {1} = {2:.2f}\n", measured, baseline, _nanoseconds[measured] / _nanoseconds[baseline]);
    }
    std::map<std::string, double> _nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags, such as the filter, out of the arguments; it must come before
    // the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
