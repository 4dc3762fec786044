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
        : font_(font), base_(base), wrapWidth_(wrapWidth), out_(out) {}

    void Add(char32_t c, const FontStyle& style, const std::optional<Color>& color) {
        if (c == U'\n') return EndLine(out_.glyphs_.size());
        float pen = PenAfterLast(c, style);
        float advance = font_.Advance(c, style);
        if (Wraps() && !IsSpace(c) && pen + advance > wrapWidth_ && out_.glyphs_.size() > lineStart_) {
            WrapBeforeCurrentWord();
            pen = PenAfterLast(c, style);
        }
        out_.glyphs_.push_back({c, pen, advance, style, color});
        if (IsSpace(c)) breakAfter_ = out_.glyphs_.size();
    }

    void Finish() {
        if (out_.glyphs_.size() > lineStart_ || out_.lines_.empty() || endedWithBreak_) EndLine(out_.glyphs_.size());
        // An empty text has no height; an empty last line after a line break does.
        if (out_.glyphs_.empty() && out_.lines_.size() == 1) out_.lines_.clear();
        out_.height_ = out_.lines_.empty() ? 0 : out_.lines_.back().top + out_.lines_.back().height;
        for (const TextLine& line : out_.lines_) out_.width_ = std::max(out_.width_, line.width);
    }

private:
    bool Wraps() const { return wrapWidth_ > 0; }

    float PenAfterLast(char32_t c, const FontStyle& style) const {
        if (out_.glyphs_.size() == lineStart_) return 0;
        const PlacedGlyph& last = out_.glyphs_.back();
        float kerning = last.style == style ? font_.Kerning(last.codePoint, c, style) : 0;
        return last.x + last.advance + kerning;
    }

    // Moves the word being written to a new line; without a space on the line, breaks right here.
    void WrapBeforeCurrentWord() {
        size_t breakAt = breakAfter_ > lineStart_ ? breakAfter_ : out_.glyphs_.size();
        EndLine(breakAt);
        float shift = breakAt < out_.glyphs_.size() ? out_.glyphs_[breakAt].x : 0;
        for (size_t i = breakAt; i < out_.glyphs_.size(); ++i) out_.glyphs_[i].x -= shift;
    }

    void EndLine(size_t end) {
        TextLine line;
        line.firstGlyph = lineStart_;
        line.glyphCount = end - lineStart_;
        line.top = out_.lines_.empty() ? 0 : out_.lines_.back().top + out_.lines_.back().height;
        FontMetrics metrics = font_.Metrics(base_);
        line.ascent = line.glyphCount ? 0 : metrics.ascent;
        line.height = line.glyphCount ? 0 : metrics.lineHeight;
        for (size_t i = lineStart_; i < end; ++i) {
            const PlacedGlyph& g = out_.glyphs_[i];
            FontMetrics m = font_.Metrics(g.style);
            line.ascent = std::max(line.ascent, m.ascent);
            line.height = std::max(line.height, m.lineHeight);
            if (!IsSpace(g.codePoint)) line.width = std::max(line.width, g.x + g.advance);
        }
        out_.lines_.push_back(line);
        lineStart_ = end;
        breakAfter_ = end;
        endedWithBreak_ = end == out_.glyphs_.size();
    }

    const Font& font_;
    FontStyle base_;
    float wrapWidth_;
    TextLayout& out_;
    size_t lineStart_ = 0;
    size_t breakAfter_ = 0;  // first glyph after the line's last space
    bool endedWithBreak_ = false;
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
