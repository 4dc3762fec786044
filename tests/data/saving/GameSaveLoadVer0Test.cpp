/*
 * Runs the version 0 saver and loader directly, with no manager between, so each test names the
 * file itself. Saving reads the game context into a root and writes it as JSON through the store;
 * loading goes the other way, from a file or from raw text. The tests look at both ends: the plain
 * text of the file and the state of the context after a load. The last test calls one save step
 * alone with a clock of its own.
 */
#include "data/saving/GameSaveLoadVer0.h"

#include "data/saving/PlayerStepsVer0.h"
#include "data/saving/SaveSettingsVer0.h"
#include "tests/data/saving/SaveTestContext.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using Kestra::Currencies::CurrencyType;
using Json = nlohmann::json;

namespace {

using Testing::TestPlayer;

class GameSaveLoadVer0Test : public Testing::SaveFixture {
protected:
    // Both share the fixture's context and store, so what one writes the other reads, and a
    // restart of the context clears the state for both.
    SaveLoad::GameSaverVer0 saver{context, store};
    SaveLoad::GameLoaderVer0 loader{context, store};
};

TEST_F(GameSaveLoadVer0Test, ThePlayerAndTheCurrenciesRoundTripThroughTheFile) {
    // The play time does not fit in 32 bits, so narrowing it anywhere on the way would show.
    context.state.player = TestPlayer{.CurrentLevelId = 3, .SessionCount = 7, .NoAds = true, .Sound = false,
                                      .Vibration = true, .Rated = true, .PlaySecs = 5'000'000'000};
    context.SetCurrencyAmount(CurrencyType::Gold, 150);
    ASSERT_TRUE(saver.Save("Save0"));
    EXPECT_FALSE(File("Save0-backup")) << "a new player's first save makes no backup";
    const Testing::GameState saved = context.state;

    Json plain = Json::parse(loader.GetRawFileText("Save0"));
    const Json& player = plain.at("PlayerSave");
    EXPECT_EQ(plain.size(), 1u);
    for (const char* member : {"Vibration", "Sound", "NoAds", "CurrentStageId", "SessionCount", "PlaySecs",
                               "lastTimePlayGame", "CurrencySaves", "LanguageCurrent", "Rated", "SelectBallTheme",
                               "ShopItems"})
        EXPECT_TRUE(player.contains(member)) << member;
    // Together with the list above this fixes the exact set of members: one added to the format
    // fails here, one removed fails in the loop.
    EXPECT_EQ(player.size(), 12u);
    EXPECT_EQ(player["CurrencySaves"], Json::parse(R"([{"Type": 0, "Amount": 150}])"));
    EXPECT_EQ(player["LanguageCurrent"], 0);
    EXPECT_TRUE(player["SelectBallTheme"].is_null());
    EXPECT_EQ(player["ShopItems"], Json::array());

    context.Restart();
    ASSERT_TRUE(loader.Load("Save0"));
    EXPECT_EQ(context.state, saved);
    EXPECT_EQ(context.state.coins, 150);
}

TEST_F(GameSaveLoadVer0Test, RawTextParsesAndAppliesOnlyWhenAsked) {
    // The entry the game does not hold comes first, so the test also shows that skipping it does
    // not stop the gold entry after it.
    const std::string raw = R"({"PlayerSave": {"CurrentStageId": 2, "ShopItems": [{"Id": "ball1", "Unlock": true,
        "ShopItemType": 1}], "CurrencySaves": [{"Type": 1, "Amount": 9}, {"Type": 0, "Amount": 150}]}})";
    std::unique_ptr<Kestra::SaveLoad::ISaveRoot> root;
    ASSERT_TRUE(loader.LoadFromRaw(raw, root, false));
    EXPECT_FALSE(context.state.player) << "parsing alone changes nothing in the game";
    EXPECT_EQ(dynamic_cast<SaveLoad::SaveRootVer0&>(*root).PlayerSave->CurrentStageId, 2);

    ASSERT_TRUE(loader.LoadFromRaw(raw, root, true));
    EXPECT_EQ(context.state.player->CurrentLevelId, 2);
    EXPECT_EQ(context.state.player->ShopItems,
              (std::vector<Game::ShopItemSave>{{"ball1", true, Game::ShopItemType::Tube}}));
    EXPECT_EQ(context.state.coins, 150) << "the gem entry is skipped: the game holds no gems";

    // In turn: a syntax error, an array for the root, a string for a flag, a number one past the
    // 32-bit range (it would wrap to 0), and a number for an object.
    for (std::string bad : {"not json", "[]", R"({"PlayerSave": {"Sound": "yes"}})",
                            R"({"PlayerSave": {"CurrentStageId": 4294967296}})", R"({"PlayerSave": 3})"}) {
        log.Clear();
        EXPECT_FALSE(loader.LoadFromRaw(bad, root, true)) << bad;
        // The root still held the good parse when the loop began, so a failed parse must clear it.
        EXPECT_FALSE(root);
        EXPECT_TRUE(log.Contains("Load raw text Failed ", Engine::LogLevel::Error)) << bad;
        EXPECT_TRUE(log.Contains(bad, Engine::LogLevel::Error));
    }
}

TEST_F(GameSaveLoadVer0Test, ARootWithoutPlayerSaveGivesTheRecordDefaults) {
    store.Save("Save0", Json::object(), SaveLoad::SaveSettingsVer0::SaveGameSettings());
    ASSERT_TRUE(loader.Load("Save0"));
    // Sound and vibration come from the save record's own defaults; those of TestPlayer are off.
    EXPECT_EQ(context.state.player, (TestPlayer{.CurrentLevelId = 0, .Sound = true, .Vibration = true}));
}

TEST_F(GameSaveLoadVer0Test, TheSameStepIsAddedOnce) {
    auto step = std::make_shared<SaveLoad::PlayerLoaderVer0>();
    loader.AddLoadStrategy(step);
    loader.AddLoadStrategy(step);
    // One error after two calls: the first add is accepted and only the repeat of the same object
    // is refused.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Load strategy has already been added PlayerLoaderVer0", Engine::LogLevel::Error));
    auto saveStep = std::make_shared<SaveLoad::PlayerSaverVer0>();
    saver.AddSaveStrategy(saveStep);
    saver.AddSaveStrategy(saveStep);
    EXPECT_TRUE(log.Contains("Save strategy has already been added PlayerSaverVer0", Engine::LogLevel::Error));
}

TEST(PlayerSaverVer0Test, TheSaveTimeIsMonthDayYearOnTheTwelveHourClock) {
    struct Case {
        sys_days day;
        minutes time;
        const char* text;
    };
    // 19:05 becomes 07:05, half past midnight 12:30, and noon stays 12:00. The hour is padded to
    // two digits, month and day are not, and nothing marks morning or afternoon.
    for (const Case& c : {Case{2026y / December / 18, 19h + 5min, "12/18/2026 07:05"},
                          Case{2026y / January / 5, 0h + 30min, "1/5/2026 12:30"},
                          Case{2027y / July / 4, 12h + 0min, "7/4/2027 12:00"}}) {
        Testing::TestSaveContext context;
        context.Play(1, 0);
        SaveLoad::SaveRootVer0 root;
        SaveLoad::PlayerSaverVer0([&] { return Kestra::DateTime(c.day + c.time); }).Save(0, root, context);
        EXPECT_EQ(root.PlayerSave->lastTimePlayGame, c.text);
    }
}

}  // namespace
