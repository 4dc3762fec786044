/*
 * Checks that pseudolocalized text stands out from the English while its format items, tags and
 * line breaks survive.
 */
#include "data/texts/PseudoLocalization.h"

#include <gtest/gtest.h>

#include <utf8.h>

namespace {

using Kestra::Localization::Pseudolocalize;

// Counts characters, not bytes, since accented letters take more than one byte in UTF-8.
size_t CodePoints(const std::string& text) { return utf8::distance(text.begin(), text.end()); }

TEST(PseudoLocalizationTest, LettersAreAccentedTheTextIsLongerAndBracketed) {
    const std::string english = "Home at last! Grandma? We're back!";
    const std::string pseudo = Pseudolocalize(english);
    EXPECT_TRUE(pseudo.starts_with("[Ĥömé áţ ĺášţ! Ğŕáñďmá? Ŵé'ŕé ƀáçķ!")) << pseudo;
    EXPECT_TRUE(pseudo.ends_with("]")) << pseudo;
    // The English has 34 characters, and 34 * 1.4 = 47.6, so a total of 47 or 48 passes, brackets
    // included.
    EXPECT_NEAR(static_cast<double>(CodePoints(pseudo)), CodePoints(english) * 1.4, 1.0) << pseudo;
}

TEST(PseudoLocalizationTest, FormatItemsTagsAndLineBreaksAreKept) {
    EXPECT_EQ(Pseudolocalize("{0} <b>coins</b>\nleft"), "[{0} <b>çöíñš</b>\nĺéfţ ĺ]");
    EXPECT_EQ(Pseudolocalize(""), "[]");
}

}  // namespace
