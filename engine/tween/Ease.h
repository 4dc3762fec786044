#pragma once
// Easing curves: maps of the linear progress of a tween (0 at its start, 1 at its end) to the
// progress of its value. Every curve starts at exactly 0 and ends at exactly 1; back and elastic
// curves overshoot in between.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased progress at `t` (clamped to 0..1).
float Evaluate(Ease ease, float t);

// The curve's name as content files write it ("OutBack"), and back.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace Engine
