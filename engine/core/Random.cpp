/*
 * Draws uniform integers and floats from each object's own Mersenne Twister, so a result depends
 * on that object's seed and on the draws made before it.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

Random::Random() : _engine(std::random_device{}()) {}

Random& Random::Default() {
    static Random shared;
    return shared;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive < minInclusive)
        throw std::invalid_argument("Random::Range: maximum " + std::to_string(maxExclusive) + " is below minimum " +
                                    std::to_string(minInclusive));
    // Equal bounds take no draw and must be caught here: Range(3, 3) would otherwise ask the
    // distribution for the range 3 to 2.
    if (maxExclusive == minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive)
        throw std::invalid_argument("Random::Range: maximum " + std::to_string(maxInclusive) + " is below minimum " +
                                    std::to_string(minInclusive));
    // std::lerp is exact at both ends, which uniform_real_distribution's half-open range is not.
    return static_cast<float>(std::lerp(double{minInclusive}, double{maxInclusive}, detail::UnitFromBits(_engine())));
}

// Divides by 4294967295 rather than 2^32 so that the largest input gives exactly 1; a double holds
// each 32-bit value without rounding.
double detail::UnitFromBits(uint32_t bits) { return bits / double{std::numeric_limits<uint32_t>::max()}; }

}  // namespace Engine
