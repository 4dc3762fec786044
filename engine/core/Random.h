#pragma once
// Seedable pseudo-random numbers. Random::Default() is the engine's shared generator (seeded from
// the system at start-up; seed it for a reproducible run); separate instances keep their own
// sequences, so one system's draws never shift another's.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    // Seeded from the system's entropy source.
    Random();
    explicit Random(uint32_t seed) : _engine(seed) {}

    static Random& Default();

    void Seed(uint32_t seed) { _engine.seed(seed); }

    // Uniform in [minInclusive, maxExclusive): Range(0, 3) is 0, 1 or 2. Equal bounds give the
    // bound; a maximum below the minimum is a programming fault (std::invalid_argument).
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], both ends included.
    float Range(float minInclusive, float maxInclusive);

private:
    std::mt19937 _engine;
};

namespace detail {
// Maps 32 random bits onto [0, 1] so that all zeros give 0 and all ones give 1.
double UnitFromBits(uint32_t bits);
}  // namespace detail

}  // namespace Engine
