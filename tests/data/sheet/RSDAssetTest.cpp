/*
 * Checks how an asset turns its cached JSON into typed rows, and how the rows are then found by
 * class, sheet, position or id. SetUp registers the row classes and reads the fixture asset but
 * leaves Init to the tests, since lookups made before it find nothing. The captured log is part of
 * what is checked: depending on the lookup, a miss is silent, a warning or an error, so tests
 * clear the log where they count or compare lines.
 */
#include "data/sheet/RSDAsset.h"

#include "tests/common/EngineFixture.h"
#include "tests/data/sheet/SheetTesting.h"

#include <gmock/gmock.h>

namespace {

using namespace Kestra::Sheet;
using Engine::LogLevel;
using Testing::LevelRow;
using Testing::Rarity;
using Testing::TextRow;
using ::testing::ElementsAre;

class RSDAssetTest : public Testing::EngineFixture {
protected:
    void SetUp() override {
        Testing::RegisterSheetRows();
        asset = RSDAsset::Read(Testing::ReadFixture("tests/fixtures/data/SheetAsset.json"), "SheetAsset");
        // A fatal failure in SetUp keeps gtest from running the test body, which would otherwise
        // use a null asset.
        ASSERT_TRUE(asset);
    }

    std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<LevelRow>>& rows) {
        std::vector<std::string> ids;
        for (auto& row : rows) ids.push_back(row->Id);
        return ids;
    }

    std::unique_ptr<RSDAsset> asset;
};

TEST_F(RSDAssetTest, InitWithoutSerializerUsesTheLitSerializerOverTheDefaultConverter) {
    EXPECT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("[RSDAsset] Init : Initializing default RSD serializer 'RSDSerializerDefaultLit'"));
    EXPECT_TRUE(log.Contains("[RSDSerializerDefaultLit] Creating default converter 'RSDConverterDefault' ..."));
    // Passing no serializer is an ordinary choice, so falling back to the default must not warn.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(RSDAssetTest, RowsOfAClassComeInSheetOrderWithEveryCellConverted) {
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    auto rows = asset->GetSheet<LevelRow>();
    // Stopping here on a mismatch also guards the indexing of rows below.
    ASSERT_EQ(IdsOf(rows), (std::vector<std::string>{"Level 1", "Level 2", "Level 3"}));
    const LevelRow& first = *rows[0];
    EXPECT_EQ(first.Count, 3);
    EXPECT_FLOAT_EQ(first.Weight, 0.5f);
    EXPECT_FALSE(first.Locked);
    EXPECT_EQ(first.Kind, Rarity::Rare);
    EXPECT_THAT(first.Stars, ElementsAre(1, 2, 3));
    // The sheet has no Note column, so the conversion leaves the value that the row's constructor
    // gave.
    EXPECT_EQ(first.Note, "from the constructor");
    const LevelRow& second = *rows[1];  // numbers and flags written as text, an enum in lower case
    EXPECT_EQ(second.Count, 7);
    EXPECT_FLOAT_EQ(second.Weight, 1.25f);
    EXPECT_TRUE(second.Locked);
    EXPECT_EQ(second.Kind, Rarity::Common);
    EXPECT_TRUE(second.Stars.empty());
}

TEST_F(RSDAssetTest, TheFirstSheetOfAClassAnswersForTheClass) {
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    // The Levels and Bonus sheets both hold LevelRow. Asking by class alone stops at the first,
    // which has three rows.
    EXPECT_EQ(asset->GetSheet<LevelRow>().size(), 3u);
    EXPECT_EQ(IdsOf(asset->GetSheet<LevelRow>("Bonus")), std::vector<std::string>{"Bonus"});
    // The row "Bonus" is in the second sheet of the class, so the lookup finds it only when the
    // sheet is named, with the sheet first and the id second.
    EXPECT_EQ(asset->GetFromSheet<LevelRow>("Bonus"), nullptr);
    EXPECT_NE(asset->GetFromSheet<LevelRow>("Bonus", "Bonus"), nullptr);
}

TEST_F(RSDAssetTest, LookupsByPositionStayInsideTheSheet) {
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    struct Case {
        int index;
        const char* id;  // null: none
    };
    // Three rows make 0 to 2 valid; -1 and 3 lie just outside at either end and must give null.
    for (Case c : {Case{0, "Level 1"}, Case{2, "Level 3"}, Case{-1, nullptr}, Case{3, nullptr}}) {
        auto row = asset->GetFromSheet<LevelRow>(c.index);
        if (c.id)
            EXPECT_EQ(row ? row->Id : "none", c.id) << c.index;
        else
            EXPECT_EQ(row, nullptr) << c.index;
    }
}

TEST_F(RSDAssetTest, LookupsByIdFindTheSharedRowOrWarn) {
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    auto hello = asset->GetFromSheet<TextRow>("hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->Vietnamese, "Xin chào");
    // Equal pointers show that lookups share one row and do not copy it, so a change made through
    // one result is seen through the others.
    EXPECT_EQ(asset->GetFromSheet<TextRow>("Texts", "hello"), hello);
    EXPECT_EQ(asset->GetSheet<TextRow>()[0], hello);

    EXPECT_EQ(asset->GetFromSheet<TextRow>("nope"), nullptr);
    EXPECT_TRUE(log.Contains("[RSDAsset] GetFromSheet : Cannot to find 'nope' in 'sheet' ...Testing.TextRow",
                             LogLevel::Warning));
    // Cleared so that the single entry expected below can come only from the lookup by sheet and
    // id. Its text is compared whole because, unlike the line above, it ends without the class
    // name.
    log.Clear();
    EXPECT_EQ(asset->GetFromSheet<TextRow>("Texts", "nope"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text, "[RSDAsset] GetFromSheet : Cannot to find 'nope' in 'sheet' ...");
    // When the sheet itself is unknown, the warning names the sheet and not the id.
    EXPECT_EQ(asset->GetFromSheet<TextRow>("Missing", "hello"), nullptr);
    EXPECT_TRUE(log.Contains("[RSDAsset] GetFromSheet : Cannot to find 'Missing' in cached data ...", LogLevel::Warning));
}

TEST_F(RSDAssetTest, UnknownSheetsAndClassesGiveEmptyListsWithAnError) {
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_TRUE(asset->GetSheet<LevelRow>("Missing").empty());
    // Asking for a whole unknown sheet is an error, while asking for one row of an unknown sheet
    // is only a warning.
    EXPECT_TRUE(log.Contains("[RSDAsset] GetSheet : Cannot to find 'Missing' in cached data ...", LogLevel::Error));
    EXPECT_TRUE(asset->GetSheet<Testing::ScoreRow>().empty());
    EXPECT_TRUE(log.Contains("[RSDAsset] GetSheet : no type 'Testing.ScoreRow' in cached data ...", LogLevel::Error));
    log.Clear();
    EXPECT_EQ(asset->GetFromSheet<Testing::ScoreRow>("x"), nullptr);
    // A lookup by id for a class that no sheet holds gives null in silence, though GetSheet for
    // the same class logs an error.
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RSDAssetTest, AllSheetsFollowTheDescriptionsAndMustHoldTheClass) {
    // The JSON has B before A but the descriptions list A first, so the result must begin with the
    // two rows of A.
    auto levels = Testing::InlineAsset(R"({"B": [{"Id": "b1"}], "A": [{"Id": "a1"}, {"Id": "a2"}]})", {"A", "B"});
    ASSERT_TRUE(levels->Init(nullptr, nullptr));
    auto all = levels->GetAllSheets<LevelRow>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(IdsOf(all[0]), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(IdsOf(all[1]), std::vector<std::string>{"b1"});

    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_THROW(asset->GetAllSheets<LevelRow>(), std::invalid_argument);  // Texts holds TextRows
}

TEST_F(RSDAssetTest, FieldNamesAreTheColumnsAfterTheIdInDocumentOrder) {
    // The columns are not known until the data has been read, so the list is empty before Init.
    EXPECT_TRUE(asset->GetFieldNames<TextRow>().empty());
    ASSERT_TRUE(asset->Init(nullptr, nullptr));
    EXPECT_THAT(asset->GetFieldNames<TextRow>(), ElementsAre("English", "Vietnamese"));
    // Id is left out, and the rest keep the order of the document and are not sorted.
    EXPECT_THAT(asset->GetFieldNames<LevelRow>(), ElementsAre("Count", "Weight", "Locked", "Kind", "Stars"));
    EXPECT_TRUE(asset->GetFieldNames<Testing::ScoreRow>().empty());
}

TEST_F(RSDAssetTest, LookupsBeforeDeserializationFindNothingQuietly) {
    EXPECT_TRUE(asset->GetSheet<LevelRow>().empty());
    EXPECT_TRUE(asset->GetSheet<LevelRow>("Levels").empty());
    EXPECT_EQ(asset->GetFromSheet<LevelRow>(0), nullptr);
    EXPECT_EQ(asset->GetFromSheet<LevelRow>("Level 1"), nullptr);
    EXPECT_EQ(log.Entries().size(), 0u);
    // Init is what provides the serializer, so reading the text without it fails with a warning,
    // even though the text itself is good.
    EXPECT_FALSE(asset->DeserializeData(asset->CachedJsonData()));
    EXPECT_TRUE(log.Contains("[RSDAsset] DeserializeData : _serialized is null", LogLevel::Warning));
}

TEST_F(RSDAssetTest, AnUnknownRowClassIsReportedAndTheOtherSheetsLoad) {
    auto mixed = std::make_unique<RSDAsset>(RSDAssetSettings{
        .name = "Mixed",
        .sheets = {{"Ghosts", "Testing.NoSuchRow"}, {"Levels", "Testing.LevelRow"}},
        .cachedJsonData = R"({"Ghosts": [{"Id": "g"}], "Levels": [{"Id": "l"}]})",
    });
    // Init still succeeds: a class name that is not registered costs only its own sheet, and
    // Levels after it is loaded.
    EXPECT_TRUE(mixed->Init(nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Error    Ghosts Testing.NoSuchRow", LogLevel::Error));
    EXPECT_EQ(mixed->GetSheet<LevelRow>().size(), 1u);
}

TEST_F(RSDAssetTest, ABadAssetFileIsNamedWithWhereItWentWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The line breaks put the misplaced brace on the third line, which the message has to report.
    // The other cases are valid JSON whose settings have a wrong type or value, and their messages
    // name the setting.
    for (Case c : {Case{"{\n  \"_sheets\": [\n  }", "[RSDAsset] Broken.json: not valid JSON: [json.exception.parse_error.101] parse error at line 3"},
                   Case{R"({"_spreadsheetId": 5})", "'_spreadsheetId' has the wrong type (number)"},
                   Case{R"({"_sheets": [{"_sheetName": "A", "_majorDimension": "Diagonal"}]})",
                        "'_majorDimension' must be Rows (0) or Columns (1)"},
                   Case{R"({"_cachedJsonData": 3})", "'_cachedJsonData' must be JSON text or an object"}}) {
        log.Clear();
        // Read reports a bad asset by returning null and logging, with the given name telling
        // which asset it was.
        EXPECT_EQ(RSDAsset::Read(c.json, "Broken.json"), nullptr) << c.json;
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.json;
    }
}

TEST_F(RSDAssetTest, TheAssetFileKeepsItsSettings) {
    EXPECT_EQ(asset->Name(), "SheetAsset");
    EXPECT_EQ(asset->IdLookupFileName(), "TestSheetIds");
    ASSERT_EQ(asset->SheetDescriptions().size(), 3u);
    // Descriptions keep the order of the asset, so index 2 is the Texts sheet after the two sheets
    // of LevelRow.
    EXPECT_EQ(asset->SheetDescriptions()[2].TargetClass(), "Testing.TextRow");
    EXPECT_EQ(asset->SheetDescriptions()[0].MajorDimension(), Dimension::Rows);
}

}  // namespace
