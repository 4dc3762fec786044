// The software rasterizer alone on a frame shaped like a level's: an opaque backdrop, 60 ellipses of
// 32 segments (large and small, a third of them translucent), and 3,000 small triangles like a
// crowd of skeleton parts, at 540 x 960 and the same scene twice the size at 1080 x 1920; drawn
// on one thread, and in bands of 32 to 128 rows on two and four. The baseline is
// filling the frame once, the least any frame costs.
#include "bench/FrameFill.h"
#include "engine/render/DrawList.h"
#include "engine/render/software/SoftwareFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace Engine;

void AddEllipse(DrawList& list, Vec2 centre, float radius, Color color) {
    std::vector<DrawVertex> vertices{DrawVertex::From(centre, color, {})};
    std::vector<uint16_t> indices;
    for (int i = 0; i < 32; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 32;
        vertices.push_back(DrawVertex::From(centre + Vec2{std::cos(angle), std::sin(angle)} * radius, color, {}));
        indices.insert(indices.end(), {0, static_cast<uint16_t>(1 + i), static_cast<uint16_t>(1 + (i + 1) % 32)});
    }
    list.AddTriangles({}, vertices, indices);
}

// At 540 x 960 times `scale`.
DrawList LevelLikeFrame(float scale) {
    DrawList list;
    std::mt19937 random(7);
    const float kWidth = 540 * scale, kHeight = 960 * scale;
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), unit(0, 1);
    const Color sky{0.5f, 0.7f, 0.9f, 1};
    const DrawVertex corners[4] = {DrawVertex::From({0, 0}, sky, {}), DrawVertex::From({kWidth, 0}, sky, {}),
                                   DrawVertex::From({kWidth, kHeight}, sky, {}),
                                   DrawVertex::From({0, kHeight}, sky, {})};
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles({}, corners, quad);
    for (int i = 0; i < 60; ++i) {
        float radius = scale * (i < 10 ? 150 + 100 * unit(random) : 10 + 40 * unit(random));
        AddEllipse(list, {x(random), y(random)}, radius, {unit(random), unit(random), unit(random), i % 3 ? 1.0f : 0.5f});
    }
    for (int i = 0; i < 1000; ++i) {
        Vec2 at{x(random), y(random)};
        Color color{unit(random), unit(random), unit(random), 1};
        DrawVertex part[4] = {DrawVertex::From(at, color, {}), DrawVertex::From(at + Vec2{9, 2} * scale, color, {}),
                              DrawVertex::From(at + Vec2{8, 12} * scale, color, {}),
                              DrawVertex::From(at + Vec2{-1, 10} * scale, color, {})};
        const uint16_t triangles[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
        list.AddTriangles({}, part, triangles);
    }
    return list;
}

// Arguments: scale (1 or 2), threads, rows a band (one thread draws the whole frame at once).
void BM_RasterizeLevelLikeFrame(benchmark::State& state) {
    const auto scale = static_cast<int>(state.range(0));
    DrawList list = LevelLikeFrame(static_cast<float>(scale));
    const int width = 540 * scale, height = 960 * scale;
    const auto rows = static_cast<int>(state.range(2));
    SoftwareFrame frame(width, height, {.threads = static_cast<int>(state.range(1)), .bandRows = rows});
    for (auto _ : state) {
        frame.Draw(list);
        benchmark::DoNotOptimize(frame.Pixels());
    }
}

void BM_FillFrameOnce(benchmark::State& state) {
    const auto scale = static_cast<int>(state.range(0));
    Bench::FillFrames(state, 540 * scale, 960 * scale);
}

}  // namespace

BENCHMARK(BM_RasterizeLevelLikeFrame)
    ->ArgNames({"scale", "threads", "band_rows"})
    ->ArgsProduct({{1, 2}, {1}, {64}})
    ->ArgsProduct({{1, 2}, {2, 4}, {32, 64, 128}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillFrameOnce)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
