#pragma once
// A game as small as the save benchmarks need: one player level and one coin amount, behind the
// version-0 save pair and a manager over a real store.
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/GameSaveLoadVer0.h"

#include <optional>

namespace Bench {

class SaveGame : public SaveLoad::ISaveContextVer0 {
public:
    explicit SaveGame(const std::filesystem::path& folder) : store({.folder = folder}) {
        manager.AddSaveLoadStrategy(std::make_unique<SaveLoad::GameSaverVer0>(*this, store),
                                    std::make_unique<SaveLoad::GameLoaderVer0>(*this, store));
    }

    SaveLoad::PlayerSave SavedPlayer() const override {
        SaveLoad::PlayerSave save;
        save.CurrentStageId = level.value_or(0);
        save.SessionCount = level.value_or(0) + 1;
        save.PlaySecs = level.value_or(0) * 90;
        return save;
    }
    void ReplacePlayerData(const SaveLoad::PlayerSave* save) override { level = save ? save->CurrentStageId : 0; }
    std::vector<SaveLoad::CurrencySave> CurrencyAmounts() const override {
        return {{Kestra::Currencies::CurrencyType::Gold, coins}};
    }
    bool SetCurrencyAmount(Kestra::Currencies::CurrencyType type, int32_t amount) override {
        if (type != Kestra::Currencies::CurrencyType::Gold) return false;
        coins = amount;
        return true;
    }

    std::optional<int32_t> level;  // none until a load sets the player
    int32_t coins = 0;
    Engine::SaveFileStore store;
    Kestra::SaveLoad::ConvertibleSaveManager manager{nullptr, store};
};

}  // namespace Bench
