/*
 * Shortens over-long text, moving the cut back while the first dropped byte is a UTF-8
 * continuation byte (10xxxxxx).
 */
#include "engine/core/Abbreviate.h"

#include <fmt/format.h>

namespace Engine {

std::string Abbreviated(std::string_view text, size_t most) {
    if (text.size() <= most) return std::string(text);
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{0}\u2026 ({1} bytes)", text.substr(0, cut), text.size());
}

}  // namespace Engine
