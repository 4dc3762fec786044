// The software rasterizer alone on a 540 x 960 frame shaped like a level's: an opaque backdrop,
// 60 ellipses of 32 segments (large and small, a third of them translucent), and 3,000 small
// triangles like a crowd of skeleton parts. The baseline is filling the frame once, the least any
// frame costs.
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

constexpr int kWidth = 540, kHeight = 960;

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

DrawList LevelLikeFrame() {
    DrawList list;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), unit(0, 1);
    const Color sky{0.5f, 0.7f, 0.9f, 1};
    const DrawVertex corners[4] = {DrawVertex::From({0, 0}, sky, {}), DrawVertex::From({kWidth, 0}, sky, {}),
                                   DrawVertex::From({kWidth, kHeight}, sky, {}),
                                   DrawVertex::From({0, kHeight}, sky, {})};
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    list.AddTriangles({}, corners, quad);
    for (int i = 0; i < 60; ++i) {
        float radius = i < 10 ? 150 + 100 * unit(random) : 10 + 40 * unit(random);
        AddEllipse(list, {x(random), y(random)}, radius, {unit(random), unit(random), unit(random), i % 3 ? 1.0f : 0.5f});
    }
    for (int i = 0; i < 1000; ++i) {
        Vec2 at{x(random), y(random)};
        Color color{unit(random), unit(random), unit(random), 1};
        DrawVertex part[4] = {DrawVertex::From(at, color, {}), DrawVertex::From(at + Vec2{9, 2}, color, {}),
                              DrawVertex::From(at + Vec2{8, 12}, color, {}), DrawVertex::From(at + Vec2{-1, 10}, color, {})};
        const uint16_t triangles[9] = {0, 1, 2, 0, 2, 3, 1, 2, 3};
        list.AddTriangles({}, part, triangles);
    }
    return list;
}

void BM_RasterizeLevelLikeFrame(benchmark::State& state) {
    DrawList list = LevelLikeFrame();
    SoftwareFrame frame(kWidth, kHeight);
    for (auto _ : state) {
        frame.Draw(list);
        benchmark::DoNotOptimize(frame.Pixels());
    }
}

void BM_FillFrameOnce(benchmark::State& state) { Bench::FillFrames(state, kWidth, kHeight); }

}  // namespace

BENCHMARK(BM_RasterizeLevelLikeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillFrameOnce)->Unit(benchmark::kMicrosecond);
