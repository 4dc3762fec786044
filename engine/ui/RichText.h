#pragma once
// Rich text markup: <b>..</b>, <color=#RRGGBB[AA]>..</color> (or a colour name: black, white, red,
// green, blue, yellow, orange, purple, grey), <size=N>..</size> (N in the label's units, or N%
// of the base size). Tags nest. Anything that is not one of these tags, or is malformed, is kept
// as literal text, so a stray '<' in a sentence shows as written. UTF-8 in, code points out.
#include "engine/core/Math.h"
#include "engine/render/Font.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct TextRun {
    std::u32string text;
    FontStyle style;
    std::optional<Color> color;  // none: the label's own colour
};

// `rich` false takes the whole text literally. Invalid UTF-8 sequences become U+FFFD.
std::vector<TextRun> ParseRichText(std::string_view utf8, const FontStyle& base, bool rich);

// Decodes UTF-8, replacing invalid sequences with U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
// The number of code points of a UTF-8 text (what a typed-out text counts).
size_t CodePointCount(std::string_view utf8);

}  // namespace Engine
