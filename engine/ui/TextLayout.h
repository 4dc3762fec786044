#pragma once
// Lines and glyph positions of a text: explicit line breaks, and wrapping at a width on spaces
// (a word longer than the width is broken between code points). Positions are in the caller's
// units from the block's top left, x to the right and y down; line widths leave out trailing
// spaces. Every build is counted, so callers can check that unchanged text is not laid out again.
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct PlacedGlyph {
    char32_t codePoint = 0;
    float x = 0;  // pen position from the line's left edge
    float advance = 0;
    FontStyle style;
    std::optional<Color> color;
};

struct TextLine {
    size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;
    float top = 0;  // from the block's top
    float ascent = 0;
    float height = 0;
};

class TextLayout {
public:
    // `wrapWidth` 0 or less: no wrapping.
    static TextLayout Build(const std::vector<TextRun>& runs, const Font& font, const FontStyle& base, float wrapWidth);

    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    float Width() const { return _width; }
    float Height() const { return _height; }

    // Builds since the process started.
    static uint64_t BuildCount();

private:
    class Builder;

    std::vector<PlacedGlyph> _glyphs;
    std::vector<TextLine> _lines;
    float _width = 0;
    float _height = 0;
};

}  // namespace Engine
