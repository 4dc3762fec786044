/*
 * Turns styled runs into positioned glyphs and line records in a single pass. Build feeds each
 * code point to a Builder, which writes straight into the layout being returned: Add extends the
 * open line, EndLine closes it, and Finish closes the last line and works out the total size. The
 * open line is whatever glyphs lie from _lineStart onwards. Finish has to follow the last Add, or
 * the final line and the size would be missing.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace Engine {
namespace {

uint64_t builds = 0;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// Places glyphs one at a time on the current line and starts a new line where the text breaks.
class TextLayout::Builder {
public:
    Builder(const Font& font, const FontStyle& base, float wrapWidth, TextLayout& out)
        : _font(font), _base(base), _wrapWidth(wrapWidth), _out(out) {}

    void Add(char32_t c, const FontStyle& style, const std::optional<Color>& color) {
        // A line break closes the line but stores no glyph, so glyph indices fall behind text
        // positions after it.
        if (c == U'\n') return EndLine(_out._glyphs.size());
        float pen = PenAfterLast(c, style);
        float advance = _font.Advance(c, style);
        // A space may hang past the width without wrapping. The size test keeps at least one glyph
        // on a line, so a width narrower than one glyph still makes progress.
        if (Wraps() && !IsSpace(c) && pen + advance > _wrapWidth && _out._glyphs.size() > _lineStart) {
            WrapBeforeCurrentWord();
            // The wrap moved the word or emptied the line, so the old pen position no longer
            // holds.
            pen = PenAfterLast(c, style);
        }
        _out._glyphs.push_back({c, pen, advance, style, color});
        if (IsSpace(c)) _breakAfter = _out._glyphs.size();
    }

    void Finish() {
        // The flag covers text ending in a line break: "a\n" has no glyph left in the open line,
        // yet still gets its second, empty line.
        if (_out._glyphs.size() > _lineStart || _out._lines.empty() || _endedWithBreak) EndLine(_out._glyphs.size());
        // An empty text has no height; an empty last line after a line break does.
        if (_out._glyphs.empty() && _out._lines.size() == 1) _out._lines.clear();
        _out._height = _out._lines.empty() ? 0 : _out._lines.back().top + _out._lines.back().height;
        for (const TextLine& line : _out._lines) _out._width = std::max(_out._width, line.width);
    }

private:
    bool Wraps() const { return _wrapWidth > 0; }

    float PenAfterLast(char32_t c, const FontStyle& style) const {
        if (_out._glyphs.size() == _lineStart) return 0;
        const PlacedGlyph& last = _out._glyphs.back();
        float kerning = last.style == style ? _font.Kerning(last.codePoint, c, style) : 0;
        return last.x + last.advance + kerning;
    }

    // Moves the word being written to a new line; without a space on the line, breaks right here.
    void WrapBeforeCurrentWord() {
        // With glyphs 10 wide and a width of 45, the d of "ab cd" would end at 50: the line keeps
        // "ab " and c moves from x 30 to 0, so d lands at 10.
        size_t breakAt = _breakAfter > _lineStart ? _breakAfter : _out._glyphs.size();
        EndLine(breakAt);
        float shift = breakAt < _out._glyphs.size() ? _out._glyphs[breakAt].x : 0;
        for (size_t i = breakAt; i < _out._glyphs.size(); ++i) _out._glyphs[i].x -= shift;
    }

    void EndLine(size_t end) {
        TextLine line;
        line.firstGlyph = _lineStart;
        line.glyphCount = end - _lineStart;
        line.top = _out._lines.empty() ? 0 : _out._lines.back().top + _out._lines.back().height;
        FontMetrics metrics = _font.Metrics(_base);
        // An empty line takes the base style's metrics; one with glyphs starts from 0, so text
        // smaller than the base gives a lower line.
        line.ascent = line.glyphCount ? 0 : metrics.ascent;
        line.height = line.glyphCount ? 0 : metrics.lineHeight;
        for (size_t i = _lineStart; i < end; ++i) {
            const PlacedGlyph& g = _out._glyphs[i];
            FontMetrics m = _font.Metrics(g.style);
            line.ascent = std::max(line.ascent, m.ascent);
            line.height = std::max(line.height, m.lineHeight);
            // A space inside the line still counts, through the x of the glyph after it.
            if (!IsSpace(g.codePoint)) line.width = std::max(line.width, g.x + g.advance);
        }
        _out._lines.push_back(line);
        _lineStart = end;
        _breakAfter = end;
        _endedWithBreak = end == _out._glyphs.size();
    }

    const Font& _font;
    FontStyle _base;
    float _wrapWidth;
    TextLayout& _out;
    size_t _lineStart = 0;
    size_t _breakAfter = 0;  // first glyph after the line's last space
    bool _endedWithBreak = false;
};

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const Font& font, const FontStyle& base,
                             float wrapWidth) {
    ++builds;
    TextLayout layout;
    Builder builder(font, base, wrapWidth, layout);
    for (const TextRun& run : runs)
        for (char32_t c : run.text) builder.Add(c, run.style, run.color);
    builder.Finish();
    return layout;
}

uint64_t TextLayout::BuildCount() { return builds; }

}  // namespace Engine
