#pragma once
// A small game context for the save tests: a player record with the saved fields and a list of
// currencies, plus an in-memory disk with faults and power cuts under a real store and manager.
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/GameSaveLoadVer0.h"
#include "data/saving/ISaveContextVer0.h"
#include "engine/core/Log.h"
#include "tests/common/FaultyFileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace Testing {

struct TestPlayer {
    int32_t CurrentLevelId = 0;
    int32_t SessionCount = 0;
    bool NoAds = false, Sound = false, Vibration = false, Rated = false;
    int64_t PlaySecs = 0;
    std::vector<Game::ShopItemSave> ShopItems = {};
    bool operator==(const TestPlayer&) const = default;
};

// What the game shows after a load: the player record (none when no loader set one) and the coins.
struct GameState {
    std::optional<TestPlayer> player;
    int32_t coins = 0;
    bool operator==(const GameState&) const = default;
};

class TestSaveContext : public SaveLoad::ISaveContextVer0 {
public:
    TestSaveContext() { currencies[Kestra::Currencies::CurrencyType::Gold] = 0; }

    SaveLoad::PlayerSave SavedPlayer() const override {
        SaveLoad::PlayerSave save;
        const TestPlayer p = state.player.value_or(TestPlayer{});  // the game's default record before a load
        save.NoAds = p.NoAds;
        save.SessionCount = p.SessionCount;
        save.Sound = p.Sound;
        save.Vibration = p.Vibration;
        save.PlaySecs = p.PlaySecs;
        save.Rated = p.Rated;
        save.CurrentStageId = p.CurrentLevelId;
        return save;
    }
    void ReplacePlayerData(const SaveLoad::PlayerSave* save) override {
        TestPlayer p;
        if (save) {
            p.CurrentLevelId = save->CurrentStageId;
            p.SessionCount = save->SessionCount;
            p.NoAds = save->NoAds;
            p.Sound = save->Sound;
            p.Vibration = save->Vibration;
            p.PlaySecs = save->PlaySecs;
            p.Rated = save->Rated;
            p.ShopItems = save->ShopItems;
        }
        state.player = p;
    }
    std::vector<SaveLoad::CurrencySave> CurrencyAmounts() const override {
        std::vector<SaveLoad::CurrencySave> amounts;
        for (const auto& [type, amount] : currencies) amounts.push_back({type, amount});
        return amounts;
    }
    bool SetCurrencyAmount(Kestra::Currencies::CurrencyType type, int32_t amount) override {
        auto found = currencies.find(type);
        if (found == currencies.end()) return false;
        found->second = amount;
        if (type == Kestra::Currencies::CurrencyType::Gold) state.coins = amount;
        return true;
    }

    // A player at `level` with `coins`, as the game would hold it before a save.
    void Play(int32_t level, int32_t coins) {
        state.player = TestPlayer{.CurrentLevelId = level, .SessionCount = level + 1, .Sound = true, .PlaySecs = level * 60};
        SetCurrencyAmount(Kestra::Currencies::CurrencyType::Gold, coins);
    }
    // Forget the game state, as a new run of the application does.
    void Restart() {
        state = {};
        for (auto& [type, amount] : currencies) amount = 0;
    }

    GameState state;
    std::map<Kestra::Currencies::CurrencyType, int32_t> currencies;
};

// One run of the game over an in-memory disk in "/saves".
class SaveFixture : public ::testing::Test {
protected:
    SaveFixture() {
        manager.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(context, store),
                                    std::make_unique<SaveLoad::GameLoaderVer0>(context, store));
    }

    // Loads as a fresh start of the game does: a new context and manager over the same disk.
    GameState LoadAfterRestart() {
        context.Restart();
        Kestra::SaveLoad::ConvertibleSaveManager fresh(nullptr, store);
        fresh.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(context, store),
                                  std::make_unique<SaveLoad::GameLoaderVer0>(context, store));
        fresh.Load();
        return context.state;
    }
    GameState SaveState(int32_t level, int32_t coins) {
        context.Play(level, coins);
        manager.Save();
        return context.state;
    }
    std::optional<std::string> File(const std::string& name) const { return disk.Peek("/saves/" + name); }

    Engine::LogCapture log;
    FaultyFileSystem disk;
    Engine::SaveFileStore store{{.folder = "/saves", .fileSystem = &disk}};
    TestSaveContext context;
    Kestra::SaveLoad::ConvertibleSaveManager manager{nullptr, store};
};

}  // namespace Testing
