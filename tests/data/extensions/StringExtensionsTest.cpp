/*
 * Checks the text helpers: case mapping over UTF-8, emptying tagged text, and reading dates from
 * their binary form. The inputs mix scripts and malformed text, because none of these helpers may
 * fail on what it is given.
 */
#include "data/extensions/StringExtensions.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra;

TEST(StringExtensionsTest, TitleCaseCapitalisesEveryWordOfLowerCasedText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The rest of each word is lowered too, so STOP becomes Stop. A hyphen starts a new word but
    // an apostrophe does not, and a leading digit counts as the word's first character, leaving
    // "1st" alone.
    for (Case c : {Case{"hELLO wORLD", "Hello World"}, Case{"don't STOP-me now", "Don't Stop-Me Now"},
                   Case{"1st place", "1st Place"}, Case{"élan VITAL", "Élan Vital"},
                   Case{"xin chào THẾ GIỚI", "Xin Chào Thế Giới"}, Case{"привет мир", "Привет Мир"}, Case{"", ""}})
        EXPECT_EQ(StringExtensions::ToTitleCase(c.text), c.expected) << c.text;
}

// Each code point maps to one code point, so ß, whose full upper case is two letters, stays. A
// broken byte becomes U+FFFD; its literal is split because \xff followed directly by b would read
// as one longer escape.
TEST(StringExtensionsTest, CaseMappingWorksOnCodePoints) {
    EXPECT_EQ(StringExtensions::ToUpper("straße ệ", TextCulture::Invariant), "STRAßE Ệ");
    EXPECT_EQ(StringExtensions::ToLower("ĐÔNG Σ", TextCulture::Invariant), "đông σ");
    EXPECT_EQ(StringExtensions::UpperFirst("ñandú"), "Ñandú");
    // Broken UTF-8 is kept readable instead of failing.
    EXPECT_EQ(StringExtensions::ToUpper("a\xff" "b"), "A\xEF\xBF\xBD" "B");
}

TEST(StringExtensionsTest, RemoveBetweenEmptiesEveryTaggedText) {
    struct Case {
        const char* source;
        const char* start;
        const char* end;
        const char* expected;
    };
    const Case cases[] = {
        {"a<b>c<d>e", "<", ">", "a<>c<>e"},
        {"a<b<c>d>", "<", ">", "a<b<>"},  // from the right: the nearest start before the last end
        {"[[x]] and [[y]]", "[[", "]]", "[[]] and [[]]"},
        {"no tags", "<", ">", "no tags"},
        {"only >end", "<", ">", "only >end"},
        {"a.b*c", ".", "*", "a.*c"},  // tags are literal text
        {"kept", "", "", "kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExtensions::RemoveBetween(c.source, c.start, c.end), c.expected) << c.source;
}

TEST(StringExtensionsTest, BinaryDateTextReadsBackAndAnythingElseIsNow) {
    const DateTime moment = std::chrono::sys_days{std::chrono::year{2021} / 3 / 4} + std::chrono::hours{5};
    EXPECT_EQ(StringExtensions::ToBinaryUniversalDateTime(DateTimeExtension::ToUniversalBinaryString(moment)), moment);
    // Plain words, trailing letters and a number too large for 64 bits all count as unreadable.
    for (const char* text : {"", "soon", "12x", "99999999999999999999"}) {
        // The fallback reads the clock itself, so the result can only be bracketed between two
        // readings.
        const DateTime before = DateTimeExtension::UtcNow();
        const DateTime read = StringExtensions::ToBinaryUniversalDateTime(text);
        EXPECT_TRUE(read >= before && read <= DateTimeExtension::UtcNow()) << text;
    }
    EXPECT_TRUE(StringExtensions::IsNotNullOrEmpty("x"));
    EXPECT_FALSE(StringExtensions::IsNotNullOrEmpty(""));
}

}  // namespace
