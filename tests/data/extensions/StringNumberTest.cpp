/*
 * Checks the number-to-text tables, which return references to stored strings. Numbers outside a
 * table are clamped to its ends, so the lookups accept any input, even infinity and NaN.
 */
#include "data/extensions/StringNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Kestra::StringNumber;

TEST(StringNumberTest, ConversionsAreClampedTableLookups) {
    struct Case {
        const std::string& text;
        const char* expected;
    };
    // Whole numbers run from 0 to 199999 and floats are cut, not rounded: 12.9 gives 12. Time text
    // has two digits and stops at 59; percentages have one decimal and stop at 100.
    const Case cases[] = {
        {StringNumber::IntToText(-5), "0"},
        {StringNumber::IntToText(42), "42"},
        {StringNumber::IntToText(250000), "199999"},
        {StringNumber::ToText(7), "7"},
        {StringNumber::ToIntText(12.9f), "12"},
        {StringNumber::ToIntText(-0.9f), "0"},
        {StringNumber::ToIntText(std::numeric_limits<float>::infinity()), "199999"},
        {StringNumber::IntToTimeText(5), "05"},
        {StringNumber::IntToTimeText(75), "59"},
        {StringNumber::PercentageToText(12.34f), "12.3"},
        {StringNumber::PercentageToText(0.25f), "0.2"},  // halves go to even
        {StringNumber::PercentageToText(150), "100.0"},
        {StringNumber::PercentageToText(-3), "0.0"},
        {StringNumber::PercentageToText(std::numeric_limits<float>::quiet_NaN()), "0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(StringNumberTest, TheSameNumberIsTheSameText) {
    // Addresses are compared, not contents: a repeated lookup must give the same stored string.
    EXPECT_EQ(&StringNumber::IntToText(123), &StringNumber::IntToText(123));
    EXPECT_EQ(&StringNumber::ToIntText(123.4f), &StringNumber::IntToText(123));
}

TEST(StringNumberTest, SecondsToMinuteTextSplitsMinutesAndSeconds) {
    // 125 = 2 * 60 + 5; unlike time text, the seconds are not padded.
    EXPECT_EQ(StringNumber::SecondsToMinuteText(125), "2m 5s");
    EXPECT_EQ(StringNumber::SecondsToMinuteText(59), "0m 59s");
}

}  // namespace
