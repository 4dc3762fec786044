/*
 * Runs cell texts through the two converters and compares the value's text and the presence of an
 * error with a table, then stores converted values in a row object through the registry's member
 * list. A conversion result carries an optional value and an error text, and a failed cell may
 * still bring a fallback value. The second test registers the row classes first, because it looks
 * one up by name.
 */
#include "data/sheet/RSDConverter.h"

#include "tests/data/sheet/SheetTesting.h"

#include <gtest/gtest.h>

namespace {

using namespace Kestra::Sheet;

struct Case {
    const char* converter;  // "Default" or "AOT"
    const RSDType* type;
    const char* text;
    const char* expected;  // the value's text; null: none
    bool error;
};

TEST(RSDConverterTest, CellTextConvertsByTheRulesOfEachConverter) {
    const RSDType* i32 = &RSDTypeOf<int>();
    const RSDType* rarity = &RSDTypeOf<Testing::Rarity>();
    // The converters part ways on empty and enum cells: an empty int is 0 for Default but no value
    // for AOT, and the enum text 1 is Rare for Default but an error without a value for AOT.
    // Numbers out of range fail instead of wrapping: 40000 is above the int16_t maximum of 32767.
    // A list keeps its length when elements are bad, so 1,,x becomes 1,0,0 with an error.
    const Case cases[] = {
        {"Default", i32, "", "0", false},
        {"AOT", i32, "", nullptr, false},
        {"Default", i32, " 42 ", "42", false},
        {"Default", i32, "+7", "7", false},
        {"Default", i32, "abc", "0", true},
        {"AOT", i32, "abc", "0", true},
        {"Default", i32, "4.5", "0", true},
        {"Default", &RSDTypeOf<int16_t>(), "40000", "0", true},
        {"Default", &RSDTypeOf<uint32_t>(), "-1", "0", true},
        {"AOT", &RSDTypeOf<int64_t>(), "-9000000000", "-9000000000", false},
        {"Default", &RSDTypeOf<bool>(), "TRUE", "true", false},
        {"Default", &RSDTypeOf<bool>(), "", "false", false},
        {"AOT", &RSDTypeOf<bool>(), "yes", "false", true},
        {"Default", &RSDTypeOf<float>(), "1.5", "1.5", false},
        {"Default", &RSDTypeOf<float>(), "1e39", "0", true},
        {"AOT", &RSDTypeOf<double>(), "1e3", "1000", false},
        {"Default", &RSDTypeOf<std::string>(), "", nullptr, false},
        {"AOT", &RSDTypeOf<std::string>(), " padded ", " padded ", false},
        {"Default", rarity, "rare", "Rare", false},
        {"AOT", rarity, "RARE", "Rare", false},
        {"Default", rarity, "1", "Rare", false},
        {"AOT", rarity, "1", nullptr, true},
        {"Default", rarity, "Purple", "Common", true},
        {"AOT", rarity, "Purple", nullptr, true},
        {"Default", &RSDTypeOf<std::vector<int>>(), "1, 2,3", "1,2,3", false},
        {"AOT", &RSDTypeOf<std::vector<int>>(), "1, 2,3", "1,2,3", false},
        {"Default", &RSDTypeOf<std::vector<int>>(), "", nullptr, false},
        {"AOT", &RSDTypeOf<std::vector<int>>(), "1,,x", "1,0,0", true},
        {"Default", &RSDTypeOf<std::vector<std::string>>(), "a b, c", "ab,c", false},
        {"AOT", &RSDTypeOf<std::vector<Testing::Rarity>>(), "Rare,Common", "Rare,Common", false},
    };
    const RSDConverterDefault defaults;
    const RSDConverterAOT aot;
    for (const Case& c : cases) {
        // The cast makes the shared interface the type of the conditional, so the other branch
        // binds to it as well and neither converter is copied.
        const IRSDConverter& converter = std::string_view(c.converter) == "AOT" ? static_cast<const IRSDConverter&>(aot)
                                                                                 : defaults;
        RSDConversion result = converter.Convert(c.text, *c.type);
        const std::string label = std::string(c.converter) + " " + c.type->name + " '" + c.text + "'";
        // A missing value is compared as the word none, so it fails as a text mismatch instead of
        // being dereferenced.
        if (c.expected)
            EXPECT_EQ(result.value ? RSDText(*result.value, *c.type) : "none", c.expected) << label;
        else
            EXPECT_FALSE(result.value) << label;
        EXPECT_EQ(!result.error.empty(), c.error) << label << ": " << result.error;
    }
}

TEST(RSDConverterTest, ConvertedValuesLandInTypedFields) {
    Testing::RegisterSheetRows();
    const RSDRowClass* rowClass = RSDRegistry::Find("Testing.LevelRow");
    ASSERT_NE(rowClass, nullptr);
    Testing::LevelRow row;
    RSDConverterAOT aot;
    for (const RSDMember& member : rowClass->members) {
        // Members not named here get an empty cell. Note starts with a text from its initializer,
        // so the check for an empty Note below shows that assign overwrites the field even when
        // there is no value.
        const char* text = member.name == "Stars" ? "3,1" : member.name == "Kind" ? "rare" : member.name == "Count" ? "9" : "";
        member.assign(row, aot.Convert(text, *member.type).value);
    }
    EXPECT_EQ(row.Count, 9);
    EXPECT_EQ(row.Kind, Testing::Rarity::Rare);
    EXPECT_EQ(row.Stars, (std::vector<int>{3, 1}));
    EXPECT_EQ(row.Note, "");  // none stores the empty value
}

}  // namespace
