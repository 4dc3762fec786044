#pragma once
// Vector operations for a 2D scene: closeness tests, random points in a rectangle, rounding.
#include "engine/core/Random.h"
#include "engine/core/Math.h"

namespace Kestra {

// An axis-aligned rectangle given by its edges.
struct Bound2D {
    float XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
};

// How a value exactly halfway between two roundings is resolved.
enum class MidpointRounding { ToEven, AwayFromZero };

// `value` rounded to `digits` decimals (0 to 15) in double precision.
double Round(double value, int digits, MidpointRounding rounding = MidpointRounding::ToEven);

namespace Vector3Extension {

// True when the squared distance is at most epsilon.
bool Compare(Engine::Vec3 v1, Engine::Vec3 v2, double epsilon);
bool InsideCircle(Engine::Vec3 v, Engine::Vec3 center, float radius);
// A uniform point of the rectangle (edges included) at v's depth.
Engine::Vec3 RandomInBound2D(Engine::Vec3 v, const Bound2D& bound, Engine::Random& random = Engine::Random::Default());
Engine::Vec3 Round(Engine::Vec3 v, int digit, MidpointRounding rounding = MidpointRounding::ToEven);
Engine::Vec2 Round(Engine::Vec2 v, int digit, MidpointRounding rounding = MidpointRounding::ToEven);

}  // namespace Vector3Extension
}  // namespace Kestra
