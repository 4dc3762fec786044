#pragma once
// The game's context: the one object that survives every scene change. It keeps the level
// scripts in play order, the progression cursor (which level to play, from which checkpoint), the
// player's record, the currencies and the saves; it runs the game's start-up and owns the rule
// that unlocks the next level.
//
// Authored in the first scene:
//   { "type": "GameContext", "fields": { "startingScene": "GameplayScene",
//       "sceneData": ["GameplaySceneData"], "LevelScripts": ["Level1", "Level2", "Level3"],
//       "localizeAsset": "Localization", "dialogManager": "GameContext", "adCooldown": 30 } }
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "framework/scenes/BaseContext.h"
#include "framework/services/ServiceLocator.h"
#include "data/saving/ConvertibleSaveManager.h"
#include "data/saving/ISaveContextVer0.h"
#include "engine/storage/SaveFileStore.h"
#include "framework/ui/DialogManager.h"
#include "game/context/PlayerData.h"
#include "game/currencies/CurrencyRepository.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Game {

class GameContext final : public Engine::ComponentOf<GameContext, Kestra::SceneManagement::BaseContext>,
                          public SaveLoad::ISaveContextVer0 {
public:
    static void Register();

    GameContext() = default;
    // A copy keeps the authored fields only.
    GameContext(const GameContext& other);

    // The checkpoint the next play starts from; 1 is the level's start. In memory only.
    int32_t CurrentLevelPoint = 1;
    // 0-based index of the level being played or about to be; in memory only.
    int32_t CurrentChoiceLevel = 0;
    int32_t adCooldown = 0;
    std::vector<SkinData> skins;

    // The level scripts' texts in play order (an empty text for one that did not load). Set once
    // the context is initialized.
    const std::vector<std::string>& LevelScripts() const { return _levelScriptTexts; }
    int32_t LevelCount() const { return static_cast<int32_t>(_levelScriptTexts.size()); }

    Game::PlayerData& PlayerData() { return _playerData; }
    const Game::PlayerData& PlayerData() const { return _playerData; }
    Kestra::Currencies::CurrencyRepository* CurrencyRepo() const { return _currencyRepo.get(); }
    Kestra::SaveLoad::ISaveManager* SaveManager() const { return _saveManager.get(); }
    // The dialog manager assigned in the scene (null when none is).
    Kestra::UI::DialogManager* DialogManager() const { return _dialogManager.Get(); }

    // What the version-0 saves read from and write into the live game.
    SaveLoad::PlayerSave SavedPlayer() const override;
    void ReplacePlayerData(const SaveLoad::PlayerSave* save) override;
    std::vector<SaveLoad::CurrencySave> CurrencyAmounts() const override;
    bool SetCurrencyAmount(Kestra::Currencies::CurrencyType type, int32_t amount) override;

    // Saves in the background: "saveWritten" (or "saveFailed") is traced once the files are
    // durable, a fixed number of frames later, with the fields as they were saved.
    void SaveGame();
    // Waits for the saves in the background and traces their outcomes now.
    void FinishSaves();
    // The level at CurrentChoiceLevel was won: unlocks the next one when it was the furthest
    // unlocked (or beyond it), and saves then; a replay of an earlier level changes nothing.
    void IncreaseCurrentLevelId();

protected:
    void PreInitialize() override;
    Engine::Routine Initialize() override;
    void OnQuit() override;

private:
    struct SavedFields {
        int32_t levelId;
        int32_t sessionCount;
    };

    SavedFields SavedFieldsNow() const;
    static void EmitSaved(bool written, SavedFields saved);
    void RegisterServices();
    Engine::Routine LoadLevelScripts();
    Engine::Routine LoadDialogData();
    void CreateSaveManager();

    std::vector<std::string> _levelScripts;  // catalogue addresses
    std::string _localizeAsset;              // catalogue address of the localization sheet

    std::vector<Engine::AssetHandle<Engine::TextAsset>> _levelScriptHandles;
    std::vector<std::string> _levelScriptTexts;
    Game::PlayerData _playerData;
    std::unique_ptr<Kestra::Currencies::CurrencyRepository> _currencyRepo;
    Engine::Weak<Kestra::UI::DialogManager> _dialogManager;
    std::unique_ptr<Engine::SaveFileStore> _saveStore;
    std::unique_ptr<Kestra::SaveLoad::ConvertibleSaveManager> _saveManager;
    std::vector<Kestra::Services::ServiceRegistration> _services;  // the pool and the texts
};

}  // namespace Game
