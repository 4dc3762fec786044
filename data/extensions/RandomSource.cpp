#include "data/extensions/RandomSource.h"

#include <cmath>
#include <limits>

namespace Kestra {

RandomSource& RandomSource::Default() {
    static RandomSource source;
    return source;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    // uniform_real_distribution is half-open; the next float above max closes the range.
    float value = std::uniform_real_distribution<float>(min, std::nextafter(max, std::numeric_limits<float>::infinity()))(engine_);
    return value > max ? max : value;
}

}  // namespace Kestra
