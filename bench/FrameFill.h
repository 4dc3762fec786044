#pragma once
// Filling a whole frame of pixels once: the memory floor of any frame drawn at that size, the
// baseline that rasterizer and stage figures compare with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Bench {

inline void FillFrames(benchmark::State& state, int width, int height) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint32_t colour = 0xFF000000;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), ++colour);
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace Bench
