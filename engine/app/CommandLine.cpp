#include "engine/app/CommandLine.h"

#include <cmath>

namespace Engine {

bool IsFiniteNumber(const std::string& text) {
    double value = 0;
    return CLI::detail::lexical_cast(text, value) && std::isfinite(value);
}

CLI::Validator PositiveFinite() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            double value = 0;
            if (!IsFiniteNumber(text) || !CLI::detail::lexical_cast(text, value) || value <= 0)
                return "must be a positive finite number, not " + text;
            return {};
        },
        "POSITIVE");
}

}  // namespace Engine
