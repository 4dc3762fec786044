/*
 * Turns linear progress into eased progress. Evaluate settles both ends itself and passes what
 * lies strictly between them to Inner, which picks the formula. Most families define a single
 * curve and get the others by reflecting it with Out and InOut. A table in enum order converts
 * between curves and their names.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;            // about 10% overshoot
constexpr float BackInOut = BackOvershoot * 1.525f;  // the same overshoot on each half

// The "in" curves; the out and in-out curves are made from them.
float InSine(float t) { return 1 - std::cos(t * Pi / 2); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
// At t = 0 this gives 2^-10, about 0.001, so the exact 0 at the start comes from Evaluate.
float InExpo(float t) { return std::exp2(10 * t - 10); }
// Above t = 1 the root would be of a negative number; Evaluate keeps t below that.
float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
// Dips below 0 first: the lowest point is about -0.1, near t = 0.42.
float InBack(float t) { return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t; }
// A sine with a period of 0.3 in t, growing exponentially. The 10.75 offset puts the sine at -1
// when t = 1, which makes the result 1 there.
float InElastic(float t) { return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3)); }
// Four parabolas that meet at the value 1. Since n is d squared, the first reaches 1 at t = 1/d;
// the others bottom out at 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    // The comma first shifts t to the centre of the arc, then yields the value: t = 0.5 becomes
    // about -0.0455, which gives about 0.766.
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Turns the curve half a turn about (0.5, 0.5): Out(InQuad, 0.25) is 1 - 0.75 * 0.75 = 0.4375.
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
// The first half eases in, the second half mirrors it.
float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

// The usual in-out back and elastic curves are not mirrors of their "in" curves: a stronger
// overshoot and a slower wave keep each half as lively as the whole "in" curve.
float InOutBack(float t) {
    // Runs from -1 to 0 over the second half; both branches give 0.5 at t = 0.5, so the curve has
    // no jump.
    float u = 2 * t - 2;
    return t < 0.5f ? 4 * t * t * ((BackInOut + 1) * 2 * t - BackInOut) / 2
                    : (u * u * ((BackInOut + 1) * u + BackInOut) + 2) / 2;
}
float InOutElastic(float t) {
    // The period is 0.225 in t. At t = 0.5 the sine is -1, so both branches meet at 0.5.
    float wave = std::sin((20 * t - 11.125f) * (2 * Pi / 4.5f));
    return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(-20 * t + 10) * wave / 2 + 1;
}

// The curve strictly inside (0, 1).
float Inner(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return Out(InSine, t);
        case Ease::InOutSine: return InOut(InSine, t);
        case Ease::InQuad: return InQuad(t);
        case Ease::OutQuad: return Out(InQuad, t);
        case Ease::InOutQuad: return InOut(InQuad, t);
        case Ease::InCubic: return InCubic(t);
        case Ease::OutCubic: return Out(InCubic, t);
        case Ease::InOutCubic: return InOut(InCubic, t);
        case Ease::InQuart: return InQuart(t);
        case Ease::OutQuart: return Out(InQuart, t);
        case Ease::InOutQuart: return InOut(InQuart, t);
        case Ease::InQuint: return InQuint(t);
        case Ease::OutQuint: return Out(InQuint, t);
        case Ease::InOutQuint: return InOut(InQuint, t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return Out(InExpo, t);
        case Ease::InOutExpo: return InOut(InExpo, t);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return Out(InCirc, t);
        case Ease::InOutCirc: return InOut(InCirc, t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return Out(InBack, t);
        case Ease::InOutBack: return InOutBack(t);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return Out(InElastic, t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(InBounce, t);
    }
    // Reached only by a value that is no enumerator, which then acts as Linear.
    return t;
}

// The order and the size must follow the enum, because EaseName uses the enum value as an index. A
// new curve needs an entry here and a case in Inner.
constexpr std::array<std::pair<Ease, std::string_view>, 31> Names{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

// NaN fails the t > 0 test and so gives 0 instead of reaching a formula.
float Evaluate(Ease ease, float t) {
    // Exact ends whatever the rounding of the formulas, so a finished tween sits on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Inner(ease, t);
}

std::string_view EaseName(Ease ease) { return Names[size_t(ease)].second; }

// The match is exact, including case; an unknown name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (auto& [ease, text] : Names)
        if (text == name) return ease;
    return std::nullopt;
}

}  // namespace Engine
