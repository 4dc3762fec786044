/*
 * Feeds sheet JSON to the Lit and Mini serializers, mostly through an in-memory asset, and checks
 * the ids, field values and log lines that come out. Lit salvages what it can, while Mini refuses
 * the whole text for a bad id. Init with two null arguments ends up with Lit and the default
 * converter, which the log prefixes and the fallback values below rely on. The row classes are
 * registered before each test, because a sheet names its class by text.
 */
#include "data/sheet/RSDSerializer.h"

#include "data/sheet/RSDAsset.h"
#include "tests/common/EngineFixture.h"
#include "tests/data/sheet/SheetTesting.h"

#include <gmock/gmock.h>

namespace {

using namespace Kestra::Sheet;
using Engine::LogLevel;
using Testing::LevelRow;
using ::testing::ElementsAre;

class RSDSerializerTest : public Testing::EngineFixture {
protected:
    void SetUp() override { Testing::RegisterSheetRows(); }

    // Lists the rows in the order GetSheet returns them, so the comparisons check order too. It
    // reads the Id field and not the key: a row keyed by position because its id cell was empty
    // shows up here as an empty text.
    static std::vector<std::string> Ids(const RSDAsset& asset, const std::string& sheet) {
        std::vector<std::string> ids;
        for (auto& row : asset.GetSheet<LevelRow>(sheet)) ids.push_back(row->Id);
        return ids;
    }
};

// The row class has no id member, so the zero-based position written as text becomes the key: a is
// 0, b is 1 and c is 2.
TEST_F(RSDSerializerTest, RowsWithoutIdColumnAreKeyedByPosition) {
    auto asset = Testing::InlineAsset(R"({"Scores": [{"Name": "a"}, {"Name": "b"}, {"Name": "c"}]})", {"Scores"},
                                      "Testing.ScoreRow");
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    auto second = asset->GetFromSheet<Testing::ScoreRow>("1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name, "b");
    EXPECT_EQ(asset->GetFromSheet<Testing::ScoreRow>("2")->Name, "c");
}

// A column named ID serves as the id column just as Id does. The key is made after conversion: 007
// becomes the number 7 and then the text 7, so a lookup must use 7.
TEST_F(RSDSerializerTest, TheIdIsTheTextOfTheConvertedCellInAnyLetterCase) {
    auto asset = Testing::InlineAsset(R"({"N": [{"ID": "007", "Label": "x"}, {"ID": "", "Label": "y"}]})", {"N"},
                                      "Testing.NumberedRow");
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_EQ(asset->GetFromSheet<Testing::NumberedRow>("7")->Label, "x");
    // The default converter makes an empty number cell 0, and 0 is an id.
    EXPECT_EQ(asset->GetFromSheet<Testing::NumberedRow>("0")->Label, "y");
}

TEST_F(RSDSerializerTest, LitDropsADuplicatedIdAndKeepsTheFirstRow) {
    auto asset = Testing::InlineAsset(R"({"L": [{"Id": "a", "Count": 1}, {"Id": "a", "Count": 2}, {"Id": "b"}]})", {"L"});
    // A duplicate does not make Init fail; the row with Count 2 is dropped and logged, and the row
    // with Count 1 stays.
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_THAT(Ids(*asset, "L"), ElementsAre("a", "b"));
    EXPECT_EQ(asset->GetFromSheet<LevelRow>("a")->Count, 1);
    EXPECT_TRUE(log.Contains("Duplicated Id. Sheet L has already contained id a", LogLevel::Error));
}

TEST_F(RSDSerializerTest, LitFallsBackToThePositionWhenTheIdCellIsEmpty) {
    auto asset = Testing::InlineAsset(R"({"L": [{"Id": "a"}, {"Id": ""}]})", {"L"});
    ASSERT_TRUE(asset->Init(nullptr, std::make_unique<RSDSerializerDefaultLit>(std::make_unique<RSDConverterAOT>())));
    EXPECT_THAT(Ids(*asset, "L"), ElementsAre("a", ""));
    // The second row is at position 1, which becomes its key, while its Id field stays empty.
    EXPECT_NE(asset->GetFromSheet<LevelRow>("1"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parse Id of data type LevelRow: the id cell is empty ([RSDSerializerDefaultLit] "
                             "Inline: sheet 'L', row 1, field 'Id')",
                             LogLevel::Error));
}

// Mini is all or nothing: the asset keeps the rows it had.
TEST_F(RSDSerializerTest, MiniRejectsTheWholeTextForABadId) {
    struct Case {
        const char* json;
        const char* message;
    };
    for (Case c : {Case{R"({"L": [{"Id": "b"}, {"Id": "b"}]})", "sheet 'L', row 1: duplicated id 'b'; nothing is loaded"},
                   Case{R"({"L": [{"Id": "b"}, {"Id": ""}]})",
                        "sheet 'L', row 1, field 'Id': the id cell is empty; nothing is loaded"}}) {
        auto asset = Testing::InlineAsset(R"({"L": [{"Id": "old"}]})", {"L"});
        // Init loads the old row, and the Mini serializer given here is also the one behind the
        // DeserializeData call below.
        ASSERT_TRUE(asset->Init(nullptr, std::make_unique<RSDSerializerDefaultMini>(std::make_unique<RSDConverterAOT>())));
        // Drops what Init logged, so the message checked below must come from the rejected text.
        log.Clear();
        EXPECT_FALSE(asset->DeserializeData(c.json)) << c.json;
        EXPECT_TRUE(log.Contains(std::string("[RSDSerializerDefaultMini] Inline: ") + c.message, LogLevel::Error))
            << c.json;
        EXPECT_THAT(Ids(*asset, "L"), ElementsAre("old")) << c.json;
    }
}

TEST_F(RSDSerializerTest, UnreadableSheetTextIsRejectedWithItsPositionAndThePreviousRowsStay) {
    auto asset = Testing::InlineAsset(R"({"L": [{"Id": "old"}]})", {"L"});
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    // The first text is broken JSON with a trailing comma; the second is valid JSON but an array
    // at the top. Each has to fail with exactly one error line.
    for (const char* bad : {"{\"L\": [\n  {\"Id\": \"new\",}\n]}", "[1, 2]"}) {
        log.Clear();
        EXPECT_FALSE(asset->DeserializeData(bad)) << bad;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << bad;
        EXPECT_THAT(Ids(*asset, "L"), ElementsAre("old")) << bad;
    }
    EXPECT_TRUE(log.Contains("[RSDSerializerDefaultLit] Inline: the sheet data is not a JSON object"));
    asset->DeserializeData("{\"L\": [\n  {\"Id\": \"new\",}\n]}");
    EXPECT_TRUE(log.Contains("[RSDSerializerDefaultLit] Inline: the sheet data is not valid JSON: [json.exception.parse_error.101] parse "
                             "error at line 2, column 16"));
}

// Each bad part of a sheet costs that part only, with one line naming sheet, row and field.
TEST_F(RSDSerializerTest, ABadPartOfASheetIsReportedAndTheRestLoads) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> ids;  // of sheet L afterwards
        LogLevel level;
        const char* message;
    };
    // Rows are counted from 0 in the messages, so the bare 5 is row 1. Class fields that no row
    // carries, such as Weight, must not add a line of their own, while Count is reported for row b
    // because the first row has it.
    const Case cases[] = {
        {"sheet not an array", R"({"M": {"Id": "m"}, "L": [{"Id": "a"}]})", {"a"}, LogLevel::Error,
         "[RSDSerializerDefaultLit] Inline: sheet 'M' is not an array of rows; the sheet is skipped"},
        {"row not an object", R"({"L": [{"Id": "a"}, 5, {"Id": "c"}]})", {"a", "c"}, LogLevel::Error,
         "[RSDSerializerDefaultLit] Inline: sheet 'L', row 1: not an object; the row is skipped"},
        {"row lacks a field", R"({"L": [{"Id": "a", "Count": 1}, {"Id": "b"}, {"Id": "c", "Count": 3}]})",
         {"a", "b", "c"}, LogLevel::Warning,
         "[RSDSerializerDefaultLit] Inline: sheet 'L', row 1, field 'Count': the row has no such cell; the field keeps "
         "its default"},
        {"cell does not convert", R"({"L": [{"Id": "a", "Count": "many"}, {"Id": "b", "Count": 2}]})", {"a", "b"},
         LogLevel::Warning, "[RSDSerializerDefaultLit] Inline: sheet 'L', row 0, field 'Count': cannot convert 'many' to Int32"},
    };
    for (const Case& c : cases) {
        // Sheet M is described in each case but present only in the first JSON text; its absence
        // from the others must not add a warning or an error.
        auto asset = Testing::InlineAsset(c.json, {"L", "M"});
        log.Clear();
        EXPECT_TRUE(asset->Init(nullptr, std::make_unique<RSDSerializerDefaultLit>(std::make_unique<RSDConverterDefault>())))
            << c.name;
        EXPECT_EQ(Ids(*asset, "L"), c.ids) << c.name;
        EXPECT_TRUE(log.Contains(c.message, c.level)) << c.name;
        // Both levels are summed, so a case also fails when the right message comes with an extra
        // one of the other level.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u) << c.name;
    }
}

// Count can end in three ways: row a converts to 1, the text x in row b fails and stores the
// converter's fallback 0, and row c has no cell, so nothing is assigned and the initializer's -1
// remains.
TEST_F(RSDSerializerTest, AFieldLeftOutOfARowKeepsItsConstructorValueAndAnUnconvertibleCellItsFallback) {
    auto asset = Testing::InlineAsset(R"({"L": [{"Id": "a", "Count": 1}, {"Id": "b", "Count": "x"}, {"Id": "c"}]})", {"L"});
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_EQ(asset->GetFromSheet<LevelRow>("b")->Count, 0);
    EXPECT_EQ(asset->GetFromSheet<LevelRow>("c")->Count, -1);
}

// The serializer is called directly, so the test can look at the sheet descriptions after the
// call. Without cells in the first row there are no names to take, so the names passed in stay and
// parsing goes on with an error in the log.
TEST_F(RSDSerializerTest, AFirstRowWithoutCellsLeavesTheFieldNames) {
    std::vector<RSDSheetDesc> sheets{{"L", "Testing.LevelRow", Dimension::Rows, {"Kept"}}};
    RSDSerializerDefaultLit serializer;
    auto parsed = serializer.Deserialize(sheets, R"({"L": [{}, {"Id": "b"}]})", "Inline");
    ASSERT_TRUE(parsed);
    EXPECT_THAT(sheets[0].FieldNames(), ElementsAre("Kept"));
    EXPECT_TRUE(log.Contains("Error parsing sheet L -1. Field names missing\nthe first row has no cells", LogLevel::Error));
    // These are the keys, not the Id fields: the empty first row has no id cell and gets its
    // position 0.
    EXPECT_EQ(parsed->at("L").Ids(), (std::vector<std::string>{"0", "b"}));
}

// Sheet X is in the JSON but not among the descriptions, so the result holds L alone. The row has
// the cells Id and Count, yet Mini leaves the description's field names empty.
TEST_F(RSDSerializerTest, MiniLeavesTheFieldNamesAndIgnoresUndescribedSheets) {
    std::vector<RSDSheetDesc> sheets{{"L", "Testing.LevelRow"}};
    RSDSerializerDefaultMini serializer(std::make_unique<RSDConverterAOT>());
    auto parsed = serializer.Deserialize(sheets, R"({"X": [{"Id": "x"}], "L": [{"Id": "a", "Count": 1}]})", "Inline");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(sheets[0].FieldNames().empty());
    EXPECT_EQ(parsed->size(), 1u);
    EXPECT_EQ(parsed->at("L").Count(), 1u);
}

}  // namespace
