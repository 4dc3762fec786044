/*
 * Converts between float colours and hexadecimal text, two digits per component. Writing clamps
 * and rounds each component to a byte; reading splits the text into pairs, and one bad pair
 * rejects the whole colour.
 */
#include "data/extensions/ColorExtension.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Kestra::ColorExtension {
namespace {

// Clamping first keeps the result within 0 to 255, hence two digits. For example, 0.5 scales to
// 127.5, rounds to 128 and is written as 80.
unsigned ToByte(float component) {
    // Halves round to even, as the engine's integer rounding does.
    return static_cast<unsigned>(std::nearbyint(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

std::optional<float> ReadByte(std::string_view digits) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Parsing stops at the first non-hex character without an error, so "1G" would read as 1 if
    // the end were not compared.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

std::string GetHexRGB(Engine::Color color) {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

std::string GetHexRGBA(Engine::Color color) { return GetHexRGB(color) + fmt::format("{:02X}", ToByte(color.a)); }

std::optional<Engine::Color> HexToColor(std::string_view hex) {
    std::string_view digits = hex;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() == 6 || digits.size() == 8) {
        auto r = ReadByte(digits.substr(0, 2)), g = ReadByte(digits.substr(2, 2)), b = ReadByte(digits.substr(4, 2));
        auto a = digits.size() == 8 ? ReadByte(digits.substr(6, 2)) : std::optional<float>(1.0f);
        if (r && g && b && a) return Engine::Color{*r, *g, *b, *a};
    }
    Engine::Log::Error("[ColorExtension] HexToColor : '{0}' is not a colour (RRGGBB or RRGGBBAA)", hex);
    return std::nullopt;
}

}  // namespace Kestra::ColorExtension
