/*
 * Checks that text keys convert to keywords and localization keys whose string form is only the
 * name part.
 */
#include "data/services/Keyword.h"

#include "data/texts/LocalizationKeys.h"

#include <gtest/gtest.h>

namespace {

using Kestra::Inspector::Keyword;

TEST(KeywordTest, AKeyIsReadAsCategoryAndName) {
    struct Case {
        const char* key;
        const char* name;
        const char* category;
    };
    // The last slash divides: "UI/Menu/Play" gives category "UI/Menu" and name "Play". A key
    // without a slash has an empty category, and "UI/" has an empty name.
    for (Case c : {Case{"UI/Menu/Play", "Play", "UI/Menu"}, Case{"Play", "Play", ""}, Case{"UI/", "", "UI"},
                   Case{"", "", ""}}) {
        const Keyword keyword = c.key;
        EXPECT_EQ(std::string(keyword), c.name) << c.key;
        EXPECT_EQ(keyword.category(), c.category) << c.key;
        EXPECT_EQ(keyword.fullPath(), c.key);
    }
}

TEST(KeywordTest, LocalizationKeysConvertLikeKeywords) {
    const Kestra::Localization::LocalizationKey key = std::string("Menu/Play");
    const std::string id = key;
    EXPECT_EQ(id, "Play");
    EXPECT_EQ(std::string(Kestra::Localization::LocalizationKey("Play")), "Play");
}

}  // namespace
