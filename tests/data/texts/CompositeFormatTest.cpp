/*
 * Fills format texts with a list of parameters and compares the result, or the message of the
 * error thrown when a text cannot be filled. An item is an index, then an optional width after a
 * comma and an optional format after a colon. The kind of the parameter, whole number, fraction or
 * text, decides which formats apply.
 */
#include "data/texts/CompositeFormat.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Kestra::Localization::CompositeFormat;
using Kestra::Localization::CompositeFormatError;
using Kestra::Localization::FormatParameters;

TEST(CompositeFormatTest, ItemsWithAlignmentAndNumericFormats) {
    struct Case {
        const char* format;
        FormatParameters parameters;
        const char* expected;
    };
    // A positive width pads on the left, a negative one on the right, and a width that is too
    // small cuts nothing. Width counts characters, not bytes: ñú is four bytes in UTF-8 but gets
    // three spaces for width 5. LLONG_MIN is listed because its positive counterpart does not fit
    // in a long long, and X prints -1 as its 64-bit pattern.
    const Case cases[] = {
        {"{0} coins", {150LL}, "150 coins"},
        {"{1} and {0}, {1}", {"a", "b"}, "b and a, b"},
        {"{{0}} is {0}", {7LL}, "{0} is 7"},
        {"[{0,4}][{0,-4}][{0,1}]", {42LL}, "[  42][42  ][42]"},
        {"[{0,5}]", {"ñú"}, "[   ñú]"},
        {"{0:D2} {0:D} {1:D4}", {7LL, -42LL}, "07 7 -0042"},
        {"{0:D3}", {LLONG_MIN}, "-9223372036854775808"},
        {"{0:N} {0:N0} {1:N1}", {1234567LL, -1234.56}, "1,234,567.00 1,234,567 -1,234.6"},
        {"{0:N2}", {999.999}, "1,000.00"},
        {"{0:F} {0:F0} {1:F3}", {2.5, 3LL}, "2.50 2 3.000"},
        {"{0:X} {0:x4} {1:X}", {255LL, -1LL}, "FF 00ff FFFFFFFFFFFFFFFF"},
        {"{0,8:F1}|", {3.14159}, "     3.1|"},
        {"{0:D5}", {"text"}, "text"},
        {"{0 , 3 }", {1LL}, "  1"},
        {"{0} {1}", {0.1, 1e21}, "0.1 1e+21"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompositeFormat(c.format, c.parameters), c.expected) << c.format;
}

TEST(CompositeFormatTest, TextsThatCannotBeFilledAreErrors) {
    struct Case {
        const char* format;
        FormatParameters parameters;
        const char* message;
    };
    // Positions count from 0, so the brace in the third case is at character 2. A width of 100000
    // is a number but still refused, so widths have an upper limit.
    const Case cases[] = {
        {"{1}", {1LL}, "the item {1} has no parameter (there are 1)"},
        {"{0", {1LL}, "an unclosed format item at character 0"},
        {"a } b", {}, "a '}' without its '{' at character 2"},
        {"{x}", {1LL}, "a format item without an index"},
        {"{ 0}", {1LL}, "a format item without an index"},
        {"{0,x}", {1LL}, "a bad alignment"},
        {"{0,100000}", {1LL}, "a bad alignment"},
        {"{0:Q}", {1LL}, "the format \"Q\" does not apply to a whole number"},
        {"{0:D2}", {1.5}, "the format \"D2\" does not apply to a number with a fraction"},
        {"{0:F1000}", {1.5}, "is not one of D, N, F or X with a precision"},
        {"{0:F2x}", {1.5}, "is not one of D, N, F or X with a precision"},
    };
    for (const Case& c : cases) {
        try {
            CompositeFormat(c.format, c.parameters);
            // Reached only when nothing was thrown; it marks the test as failed and lets the
            // remaining cases run.
            ADD_FAILURE() << c.format << ": no error";
        } catch (const CompositeFormatError& error) {
            // The table holds parts of messages, so a match anywhere in the full text is enough.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.format << ": " << error.what();
        }
    }
}

}  // namespace
