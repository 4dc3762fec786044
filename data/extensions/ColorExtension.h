#pragma once
// Colours as hexadecimal text ("FF8000", "FF8000CC"), without "#".
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kestra::ColorExtension {

// Six upper-case digits, red, green, blue.
std::string GetHexRGB(Engine::Color color);
// Eight upper-case digits, alpha last.
std::string GetHexRGBA(Engine::Color color);
// Reads "RRGGBB" or "RRGGBBAA", with or without a leading "#"; alpha is opaque when absent. Any
// other text is logged and gives none.
std::optional<Engine::Color> HexToColor(std::string_view hex);

}  // namespace Kestra::ColorExtension
