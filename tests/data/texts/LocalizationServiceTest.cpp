/*
 * Checks the localization service against small in-memory sheets. Each test parses JSON into an
 * asset, builds a service from it, and compares the strings it returns with the sheet's texts or
 * with the placeholder that stands in for a missing one. The wording of a placeholder depends on
 * which lookup overload was called, so the expected strings differ between calls with and without
 * parameters. Later tests follow the list of registered holders through language changes, and the
 * last covers the null service.
 */
#include "data/texts/LocalizationService.h"

#include "framework/localization/NullLocalizationService.h"
#include "tests/data/texts/LocalizationTesting.h"

#include <gmock/gmock.h>

namespace {

using namespace Kestra::Localization;
using Engine::LogLevel;
using Testing::FakeHolder;
using enum SystemLanguage;

class LocalizationServiceTest : public Testing::EngineFixture {
protected:
    // The asset dies when this function returns, so a service made here has to work without it
    // afterwards. The log is cleared after the asset is built but before the service is, so errors
    // counted by a test come from the service alone, its constructor included.
    LocalizationService Service(std::string json = Testing::LocalizationSheet) {
        auto asset = Testing::LocalizationAsset(std::move(json));
        log.Clear();
        return LocalizationService(*asset);
    }
    // The argument is the language named in the message, which need not be the one that was asked
    // for: a lookup in Thai without parameters logs English.
    bool LoggedMissing(const char* language) const {
        return log.Contains(std::string("Localization sheet does not contain language ") + language, LogLevel::Error);
    }
};

TEST_F(LocalizationServiceTest, TextsAndPlaceholdersInTheCurrentLanguage) {
    LocalizationService service = Service();
    ASSERT_EQ(service.CurrentLanguage(), English);
    struct Case {
        const char* id;
        const char* plain;
        const char* withParameter;  // looked up with the parameter 5
    };
    // An empty cell counts as a missing text, so "blank" gives a placeholder although its row
    // exists. The two overloads word their placeholders differently, and the one without
    // parameters leaves "{0}" unformatted.
    const Case cases[] = {
        {"greet", "Hello", "Hello"},
        {"coins", "{0} coins", "5 coins"},
        {"blank", "Missing Text blank English", "blank Missing English"},
        {"nope", "Missing nope English", "Id Missing nope English"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(service.GetLocalizedString(c.id), c.plain);
        EXPECT_EQ(service.GetLocalizedString(c.id, {5}), c.withParameter);
    }
    service.SetLanguage(Vietnamese);
    EXPECT_EQ(service.GetLocalizedString("greet"), "Xin chào");
    // Surplus parameters are no error: the text has just "{0}", so "x" is dropped.
    EXPECT_EQ(service.GetLocalizedString("coins", {2.5, "x"}), "2.5 xu");
    EXPECT_EQ(service.GetLocalizedString("blank"), "Trống");
    // Missing ids and empty cells are answered with placeholders and log no error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LocalizationServiceTest, ALanguageWithoutTableFallsBackToEnglishWithAnError) {
    LocalizationService service = Service();
    EXPECT_FALSE(service.SupportLanguage(French));
    service.SetLanguage(French);
    // The chosen language is kept even though its texts come from the English table, so the
    // current language and the table in use can differ.
    EXPECT_EQ(service.CurrentLanguage(), French);
    EXPECT_EQ(service.GetLocalizedString("greet"), "Hello");
    EXPECT_TRUE(LoggedMissing("French"));
    EXPECT_EQ(service.GetLocalizedString("coins", {3}), "3 coins");
    // The English placeholders of the fallback still name the language the player chose.
    EXPECT_EQ(service.GetLocalizedString("nope"), "Missing nope French");
}

TEST_F(LocalizationServiceTest, LookupsInAGivenLanguageWithoutTable) {
    LocalizationService service = Service();
    // Without parameters, both the answer and the log name the current language, English. With
    // parameters they name Thai, the language passed in. Neither call falls back to the English
    // text "Hello".
    EXPECT_EQ(service.GetLocalizedString("greet", Thai), "No Support English");
    EXPECT_TRUE(LoggedMissing("English"));
    EXPECT_EQ(service.GetLocalizedString("greet", Thai, {1}), "Not Support Thai");
    EXPECT_TRUE(LoggedMissing("Thai"));
    EXPECT_EQ(service.GetLocalizedString("blank", Vietnamese), "Trống");
    // The same split applies to a missing id: the current language is named without parameters,
    // the requested one with them.
    EXPECT_EQ(service.GetLocalizedString("nope", Vietnamese), "Missing nope English");
    EXPECT_EQ(service.GetLocalizedString("nope", Vietnamese, {1}), "Id Missing nope Vietnamese");
}

TEST_F(LocalizationServiceTest, AColumnOfALanguageWithoutRowPropertyHasOnlyMissingTexts) {
    LocalizationService service =
        Service(R"({"Localization": [{"Id": "greet", "English": "Hello", "French": "Salut"}]})");
    // Support follows the columns recorded from the sheet, not whether texts could be read. French
    // therefore counts as supported, there is no fallback to English, and "Salut" never shows up;
    // the lookup ends in the missing-text placeholder with no error logged.
    EXPECT_TRUE(service.SupportLanguage(French));
    EXPECT_FALSE(service.SupportLanguage(Vietnamese));
    service.SetLanguage(French);
    EXPECT_EQ(service.GetLocalizedString("greet"), "Missing Text greet French");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LocalizationServiceTest, WithoutRecordedColumnsEveryLookupIsAPlaceholder) {
    // Columns are taken from the first row, so a sheet without rows has none and even English has
    // no table to fall back to.
    LocalizationService service = Service(R"({"Localization": []})");
    EXPECT_FALSE(service.SupportLanguage(English));
    EXPECT_EQ(service.GetLocalizedString("greet"), "No Support English");
    EXPECT_EQ(service.GetLocalizedString("greet", {1}), "Not Support English");
    EXPECT_TRUE(LoggedMissing("English"));
}

TEST_F(LocalizationServiceTest, ATextWhosePlaceholdersDoNotFitIsShownAsWrittenWithAnError) {
    LocalizationService service = Service();
    // An explicitly empty parameter list still selects the formatting overload. "{0}" then has
    // nothing to fill it, which logs an error, whereas the call with the id alone returns the same
    // text silently.
    EXPECT_EQ(service.GetLocalizedString("coins", FormatParameters{}), "{0} coins");
    EXPECT_TRUE(log.Contains("Localized text of coins does not fit its 0 parameters", LogLevel::Error));
}

TEST_F(LocalizationServiceTest, ASheetThatCannotBecomeTablesFailsTheConstruction) {
    struct Case {
        const char* what;
        std::string json;
        std::vector<std::string> sheets;
        const char* message;
    };
    // The names in the sheets list must match the top-level keys of the JSON. In the second case
    // each sheet is valid by itself; the clash appears when both feed the same English column.
    const Case cases[] = {
        {"column not a language", R"({"L": [{"Id": "x", "English": "1", "Klingon": "2"}]})", {"L"},
         "the column Klingon is not named after a language"},
        {"id in two sheets", R"({"A": [{"Id": "x", "English": "1"}], "B": [{"Id": "x", "English": "2"}]})",
         {"A", "B"}, "the id x appears twice in the column English"},
        {"row without id", R"({"L": [{"Id": "x", "English": "1"}, {"English": "2"}]})", {"L"}, "a row has no id"},
    };
    for (const Case& c : cases) {
        // Built outside the try block, so an exception from the asset itself is not taken for the
        // expected one.
        auto asset = Testing::LocalizationAsset(c.json, c.sheets);
        try {
            LocalizationService service(*asset);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LocalizationSheetError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message)) << c.what;
            // "Texts" is the asset name set by LocalizationAsset, so the message has to tell which
            // asset is at fault.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Localization sheet Texts")) << c.what;
        }
    }
}

TEST_F(LocalizationServiceTest, HoldersAreRefreshedAtRegistrationAndEveryLanguageChange) {
    LocalizationService service = Service();
    FakeHolder first, second;
    service.Register(first);
    EXPECT_EQ(first.refreshes, std::vector{English});
    service.Register(second);
    service.Register(first);  // twice: refreshed twice
    service.SetLanguage(Vietnamese);
    // Two entries for English come from the two registrations, and two for Vietnamese because the
    // language change visits both of them.
    EXPECT_EQ(first.refreshes, (std::vector{English, English, Vietnamese, Vietnamese}));
    EXPECT_EQ(second.refreshes, (std::vector{English, Vietnamese}));

    // One registration of the first holder remains, so the next pass adds one refresh to its four
    // and makes five.
    service.Unregister(first);  // the first registration only
    service.ApplyCurrentLanguage();
    EXPECT_EQ(first.refreshes.size(), 5u);
    EXPECT_EQ(second.refreshes.back(), Vietnamese);

    service.ClearListeners();
    service.SetLanguage(English);
    EXPECT_EQ(first.refreshes.size(), 5u);
    EXPECT_EQ(second.refreshes.size(), 3u);
}

TEST_F(LocalizationServiceTest, AHolderDestroyedWithoutUnregisteringIsSkipped) {
    LocalizationService service = Service();
    auto gone = std::make_unique<FakeHolder>();
    FakeHolder kept;
    service.Register(*gone);
    service.Register(kept);
    // Destroyed while still registered: the language change must pass over the dead entry and
    // still reach the holder listed after it.
    gone.reset();
    service.SetLanguage(Vietnamese);
    EXPECT_EQ(kept.refreshes.back(), Vietnamese);
}

TEST_F(LocalizationServiceTest, AHolderRegisteredDuringARefreshJoinsFromTheNextChange) {
    LocalizationService service = Service();
    FakeHolder late;
    struct Registering : ILocalizable {
        LocalizationService* service;
        FakeHolder* late;
        void OnLocalizing(SystemLanguage language) override {
            // Registers on Vietnamese alone, so neither its own registration in English nor the
            // later change back adds the late holder.
            if (language == Vietnamese) service->Register(*late);
        }
    } registering;
    registering.service = &service;
    registering.late = &late;
    service.Register(registering);
    service.SetLanguage(Vietnamese);
    // Register refreshes the newcomer at once, already with the new language. The pass in progress
    // must not visit it as well, or there would be two entries here.
    EXPECT_EQ(late.refreshes, std::vector{Vietnamese});  // its own registration only
    service.SetLanguage(English);
    EXPECT_EQ(late.refreshes.back(), English);
}

TEST(NullLocalizationServiceTest, AnswersEnglishAndEmptyTextsAndKeepsNoHolders) {
    NullLocalizationService service;
    FakeHolder holder;
    service.Register(holder);
    service.SetLanguage(Vietnamese);
    // The null service does not even make the initial refresh that the real one makes at
    // registration.
    EXPECT_TRUE(holder.refreshes.empty());
    EXPECT_EQ(service.CurrentLanguage(), English);
    EXPECT_FALSE(service.SupportLanguage(English));
    EXPECT_EQ(service.GetLocalizedString("greet"), "");
    EXPECT_EQ(service.GetLocalizedString("greet", {1}), "");
}

}  // namespace
