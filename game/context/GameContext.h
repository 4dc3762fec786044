#pragma once
// The game's context: the one object that survives every scene change. It keeps the level
// scripts in play order, the progression cursor (which level to play, from which checkpoint), the
// player's record, the currencies and the saves; it runs the game's start-up and owns the rule
// that unlocks the next level.
//
// Authored in the first scene:
//   { "type": "GameContext", "fields": { "startingScene": "GameplayScene",
//       "sceneData": ["GameplaySceneData"], "LevelScripts": ["Level1", "Level2", "Level3"],
//       "localizeAsset": "Localization", "adCooldown": 30 } }
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "framework/scenes/BaseContext.h"
#include "game/context/GameSaves.h"
#include "game/context/PlayerData.h"
#include "game/currencies/CurrencyRepository.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Game {

class GameContext final : public Engine::ComponentOf<GameContext, Kestra::SceneManagement::BaseContext> {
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
    IGameSaves* SaveManager() const { return _saves.get(); }

    void SaveGame();
    // The level at CurrentChoiceLevel was won: unlocks the next one when it was the furthest
    // unlocked (or beyond it), and saves then; a replay of an earlier level changes nothing.
    void IncreaseCurrentLevelId();

protected:
    void PreInitialize() override;
    Engine::Routine Initialize() override;
    void OnQuit() override;

private:
    void RegisterServices();
    void LoadPlayer();

    std::vector<std::string> _levelScripts;  // catalogue addresses
    std::string _localizeAsset;              // catalogue address of the localization sheet

    std::vector<Engine::AssetHandle<Engine::TextAsset>> _levelScriptHandles;
    std::vector<std::string> _levelScriptTexts;
    Game::PlayerData _playerData;
    std::unique_ptr<Kestra::Currencies::CurrencyRepository> _currencyRepo;
    std::shared_ptr<IGameSaves> _saves;
};

}  // namespace Game
