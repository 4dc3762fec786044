/*
 * Checks the conversions between languages and text: enum to name, the strict lookup for sheet
 * columns, and the lenient parsing of what a person types.
 */
#include "framework/localization/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::Localization;
using enum SystemLanguage;

TEST(SystemLanguageTest, NamesAreTheMemberNamesAndNumbersStayNumbers) {
    EXPECT_EQ(ToString(English), "English");
    EXPECT_EQ(ToString(Vietnamese), "Vietnamese");
    // A value outside the enum prints as its number.
    EXPECT_EQ(ToString(static_cast<SystemLanguage>(99)), "99");
    EXPECT_EQ(static_cast<int>(Korean), 23);
}

TEST(SystemLanguageTest, SheetColumnsNameALanguageExactly) {
    // Only the exact member name counts here, neither another case nor a code.
    EXPECT_EQ(SystemLanguageNamed("Thai"), Thai);
    EXPECT_EQ(SystemLanguageNamed("thai"), std::nullopt);
    EXPECT_EQ(SystemLanguageNamed("th"), std::nullopt);
}

TEST(SystemLanguageTest, APersonMayGiveACodeOrANameInAnyCase) {
    struct Case {
        const char* text;
        std::optional<SystemLanguage> language;
    };
    // Codes and full names match in any case, but a shortened name such as "Eng" gives nothing.
    const Case cases[] = {
        {"vi", Vietnamese}, {"EN", English},  {"id", Indonesian}, {"Spanish", Spanish},
        {"korean", Korean}, {"xx", std::nullopt}, {"", std::nullopt}, {"Eng", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSystemLanguage(c.text), c.language) << c.text;
}

}  // namespace
