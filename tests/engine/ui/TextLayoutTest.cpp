/*
 * Checks where text is broken into lines and how large the result is. LayOut parses the markup,
 * builds a layout with the monospace font and turns its glyphs back into strings, so that the
 * cases can compare readable lines and widths.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::FontStyle;
using Engine::MonospaceFont;
using Engine::TextLayout;

// The lines of a layout as text, each with its width.
struct Lines {
    std::vector<std::string> text;
    std::vector<float> widths;
};

// A wrapWidth of 0 means no wrapping; only explicit breaks then end a line.
Lines LayOut(const std::string& utf8, float wrapWidth) {
    MonospaceFont font;  // 10 units a code point at size 20, lines 24 apart
    FontStyle style{20, false};
    TextLayout layout = TextLayout::Build(Engine::ParseRichText(utf8, style, true), font, style, wrapWidth);
    Lines lines;
    for (const auto& line : layout.Lines()) {
        std::u32string text;
        // Lines hold no glyphs of their own: each is a range of firstGlyph and glyphCount in the
        // layout's one glyph list.
        for (size_t i = 0; i < line.glyphCount; ++i) text += layout.Glyphs()[line.firstGlyph + i].codePoint;
        std::string utf8Line;
        // Each code point outside ASCII becomes a single '?', so a letter of two bytes still
        // counts once.
        for (char32_t c : text) utf8Line += c < 0x80 ? static_cast<char>(c) : '?';
        lines.text.push_back(utf8Line);
        lines.widths.push_back(line.width);
    }
    return lines;
}

TEST(TextLayoutTest, WrapsOnSpacesAtTheWidthAndBreaksLongWords) {
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    // Spaces stay on the line they end but add nothing to its width: "the quick " holds ten code
    // points and measures 90. In "ab cdef" at 50 the first five would fit, yet the break goes back
    // to the space so the word stays whole. Only a word with no space to go back to is cut, four
    // code points to a line at 40.
    const Case cases[] = {
        {"no wrapping", "the quick fox", 0, {"the quick fox"}, {130}},
        {"fits exactly", "the quick", 90, {"the quick"}, {90}},
        {"breaks after the last space that fits", "the quick fox", 100, {"the quick ", "fox"}, {90, 30}},
        {"moves the word that does not fit", "ab cdef", 50, {"ab ", "cdef"}, {20, 40}},
        {"a word longer than the line", "abcdefghij", 40, {"abcd", "efgh", "ij"}, {40, 40, 20}},
        {"explicit breaks", "ab\ncd", 0, {"ab", "cd"}, {20, 20}},
        {"trailing spaces do not count", "ab   ", 30, {"ab   "}, {20}},
        {"code points, not bytes", "h\xc3\xa9llo w\xc3\xb6rld", 60, {"h?llo ", "w?rld"}, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = LayOut(c.text, c.width);
        EXPECT_EQ(lines.text, c.lines);
        EXPECT_EQ(lines.widths, c.widths);
    }
}

TEST(TextLayoutTest, SizeCoversTheLinesAndAnEmptyTextHasNone) {
    MonospaceFont font;
    FontStyle style{20, false};
    auto build = [&](const char* text) {
        return TextLayout::Build(Engine::ParseRichText(text, style, true), font, style, 0);
    };
    TextLayout two = build("ab\n<size=40>c</size>");
    // Both lines are 20 wide, two glyphs of 10 above one of double size.
    EXPECT_FLOAT_EQ(two.Width(), 20);
    EXPECT_FLOAT_EQ(two.Height(), 24 + 48);  // the second line is as tall as its biggest glyph
    EXPECT_FLOAT_EQ(two.Lines()[1].top, 24);
    EXPECT_FLOAT_EQ(build("").Height(), 0);
    // The empty second line still takes the base style's height, 24 + 24, whereas an empty text
    // has no lines to count.
    EXPECT_FLOAT_EQ(build("a\n").Height(), 48);  // a line break starts a line
}

}  // namespace
