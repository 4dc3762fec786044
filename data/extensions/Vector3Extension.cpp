/*
 * Rounds numbers and vectors to a count of decimals, compares points by squared distance and draws
 * random points in a rectangle. The vector roundings go component by component through the scalar
 * Round, so they share its digit limits and exception.
 */
#include "data/extensions/Vector3Extension.h"

#include <cmath>
#include <stdexcept>

namespace Kestra {

double Round(double value, int digits, MidpointRounding rounding) {
    if (digits < 0 || digits > 15) throw std::out_of_range("Round: digits must be between 0 and 15");
    // Beyond 1e16 a double has no decimals left to round.
    if (std::abs(value) >= 1e16) return value;
    // 0.125 to 2 digits scales to 12.5, which gives 0.12 with ToEven and 0.13 with AwayFromZero.
    const double power = std::pow(10.0, digits);
    const double scaled = value * power;
    // nearbyint follows the default rounding mode, which resolves halves to even.
    const double rounded = rounding == MidpointRounding::ToEven ? std::nearbyint(scaled) : std::round(scaled);
    return rounded / power;
}

namespace Vector3Extension {
namespace {
// The qualified name is needed: the vector overloads in Vector3Extension hide the scalar Round.
float RoundComponent(float value, int digit, MidpointRounding rounding) {
    return static_cast<float>(Kestra::Round(value, digit, rounding));
}
// Working with squares saves a square root, and the products are widened to double so that they
// cannot overflow a float. All three axes count.
double SquaredDistance(Engine::Vec3 a, Engine::Vec3 b) {
    const Engine::Vec3 d = a - b;
    return static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y + static_cast<double>(d.z) * d.z;
}
}  // namespace

// epsilon is compared with the square: 0.01 accepts points up to about 0.1 apart.
bool Compare(Engine::Vec3 v1, Engine::Vec3 v2, double epsilon) { return SquaredDistance(v1, v2) <= epsilon; }

// A point exactly on the edge counts as inside.
bool InsideCircle(Engine::Vec3 v, Engine::Vec3 center, float radius) {
    return SquaredDistance(v, center) <= static_cast<double>(radius) * radius;
}

Engine::Vec3 RandomInBound2D(Engine::Vec3 v, const Bound2D& bound, Engine::Random& random) {
    // x is drawn before y, so the same generator state gives the same point.
    const float x = random.Range(bound.XLow, bound.XHigh);
    return {x, random.Range(bound.YLow, bound.YHigh), v.z};
}

Engine::Vec3 Round(Engine::Vec3 v, int digit, MidpointRounding rounding) {
    return {RoundComponent(v.x, digit, rounding), RoundComponent(v.y, digit, rounding),
            RoundComponent(v.z, digit, rounding)};
}

Engine::Vec2 Round(Engine::Vec2 v, int digit, MidpointRounding rounding) {
    return {RoundComponent(v.x, digit, rounding), RoundComponent(v.y, digit, rounding)};
}

}  // namespace Vector3Extension
}  // namespace Kestra
