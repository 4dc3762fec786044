/*
 * Checks how markup is split into styled runs and how UTF-8 is decoded. Describe flattens each run
 * into one string, so a case compares the whole result at once, and a tag that fails to parse
 * shows up as literal text in it.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::FontStyle;
using Engine::ParseRichText;

// Narrows each code point to one char, so it suits only ASCII markup.
std::string Ascii(const std::u32string& text) { return {text.begin(), text.end()}; }

// Each run as "text|size|b|rgba" for compact comparison.
std::vector<std::string> Describe(const std::string& markup) {
    std::vector<std::string> out;
    for (const auto& run : ParseRichText(markup, FontStyle{20, false}, true)) {
        // Only red and alpha are written, which is enough to tell the cases apart: opaque green
        // reads "0,255". A run without a colour of its own reads "-".
        std::string color = run.color ? std::to_string(static_cast<int>(run.color->r * 255)) + "," +
                                            std::to_string(static_cast<int>(run.color->a * 255))
                                      : "-";
        out.push_back(Ascii(run.text) + "|" + std::to_string(static_cast<int>(run.style.size)) + "|" +
                      (run.style.bold ? "b" : "") + "|" + color);
    }
    return out;
}

TEST(RichTextTest, TagsStyleTheirTextAndMalformedOnesStayLiteral) {
    struct Case {
        const char* markup;
        std::vector<std::string> runs;
    };
    // A percentage counts from the base size, not from the tag around it: 50% inside size 40 gives
    // 10, half of 20. A colour without alpha digits is opaque. Rejected tags join the text around
    // them in a single run.
    const Case cases[] = {
        {"plain", {"plain|20||-"}},
        {"a <b>bold</b> word", {"a |20||-", "bold|20|b|-", " word|20||-"}},
        {"<color=#FF000080>red</color>!", {"red|20||255,128", "!|20||-"}},
        {"<color=red>r</color>", {"r|20||255,255"}},
        {"<size=40>big <size=50%>half</size></size>", {"big |40||-", "half|10||-"}},
        {"<b><color=#00FF00>x</color>y</b>", {"x|20|b|0,255", "y|20|b|-"}},
        {"a < b > c", {"a < b > c|20||-"}},
        {"<i>not ours</i>", {"<i>not ours</i>|20||-"}},
        {"<color=#GG0000>x</color>", {"<color=#GG0000>x</color>|20||-"}},  // nothing opened, so nothing closes
        {"</b>stray close", {"</b>stray close|20||-"}},
        {"open <b", {"open <b|20||-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Describe(c.markup), c.runs);
    }
}

TEST(RichTextTest, PlainTextKeepsTagsAndDecodesCodePoints) {
    auto runs = ParseRichText("<b>é</b>", FontStyle{20, false}, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, U"<b>é</b>");
    EXPECT_EQ(Engine::CodePointCount("héllo wörld"), 11u);
    // The byte 0xff cannot occur in UTF-8, so it becomes one replacement character and decoding
    // goes on with the next byte. The literal is split because "\xffb" would be read as one longer
    // hex escape.
    EXPECT_EQ(Engine::DecodeUtf8("a\xff"
                                 "b"),
              U"a\uFFFDb");
}

}  // namespace
