#pragma once
// The random numbers of the extension operations. Same contract as the engine's generator: an
// integer range [min, max) excludes max, a float range [min, max] includes both ends.
#include <cstdint>
#include <random>

namespace Kestra {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = std::random_device{}()) : engine_(seed) {}

    // The process-wide generator the operations use unless given another.
    static RandomSource& Default();

    void Seed(uint32_t seed) { engine_.seed(seed); }
    // min when the range is empty (max <= min).
    int Range(int min, int max);
    float Range(float min, float max);

private:
    std::mt19937 engine_;
};

}  // namespace Kestra
