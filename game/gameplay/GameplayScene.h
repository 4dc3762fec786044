#pragma once
// The scene in which a level is played. Entering it builds a fresh level runtime (a Lua
// environment with the five host globals and a stage director), starts the level the context
// points at from its checkpoint, and listens to the level's events: a checkpoint is stored in the
// context, a win unlocks the next level and shows the victory view, a fail shows the restart view
// (past a checkpoint) or the lose view. The views' buttons come back here to navigate; every next
// level and restart is a full reload of the scene.
#include "engine/core/Weak.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/services/Messenger.h"
#include "framework/services/PersistentSingleton.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/context/GameContext.h"
#include "game/gameplay/LevelRuntime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class InputField;
}

namespace Game {

class GameplayPresenter;

class GameplayScene final
    : public Engine::ComponentOf<GameplayScene, Kestra::SceneManagement::BaseSceneController<GameContext, GameplayPresenter>> {
public:
    static void Register();

    GameplayScene();
    GameplayScene(const GameplayScene& other);
    ~GameplayScene() override;

    void RequestAssets() override {}
    void Exit(bool reload) override;

    // End-of-level navigation, from the views' buttons.
    void OnClickButtonNextLevel();
    void OnClickButtonRestartLevel();
    void RestartLevel();
    void RestartLevelPoint();
    void BackToHome();

    // Development hooks: play `level` (0-based) from `sceneId` in place, without a reload.
    void Test_ReloadLevel(int32_t level, int32_t sceneId);
    // Plays the 1-based level number typed in the development field; bad input is logged.
    void GoToTestLevel();
    void GoToTestLevel(const std::string& text);

    int32_t CurrentLevel() const { return currentLevel; }
    Quill::Lua::Stages::StageDirector* Director() const { return _runtime ? &_runtime->Director() : nullptr; }

protected:
    void OnEnter() override;
    void AfterPresenterInitialization() override;

private:
    void InitLuaEnv();
    void DisposeLevel();
    void HandleTesting();
    void AddListeners();
    int32_t LastLevelIndex() const;
    void LoadGameplay();

    void StartPlayingHandler();
    void StopPlayingHandler();
    void LevelCompletedHandler();
    void LevelFailHandler();
    void LevelCurrentPointChange(int32_t current);
    void OnEndGame(bool isWin);

    std::unique_ptr<LevelRuntime> _runtime;  // the stage director, stage and view of this run

    int32_t currentLevel = 0;
    std::vector<std::string> luaScripts;
    Engine::Weak<Engine::InputField> inputFieldLevel;
    std::vector<Kestra::EventSystem::ListenerScope> _listeners;  // the level events, while entered
};

class GameplayPresenter final : public Engine::ComponentOf<GameplayPresenter, Kestra::UI::BaseScenePresenter<GameplayScene>> {
public:
    static void Register();

protected:
    void Initialize(GameplayScene& scene) override;
};

// A development singleton that, when present, decides which level and checkpoint the gameplay
// scene plays.
class TestingManager final : public Kestra::Util::PersistentSingleton<TestingManager> {
public:
    static void Register();

    int32_t levelId = 1;  // 1-based
    int32_t levelScene = 1;

    void SetCurrentLevelID(GameContext& context) const;
    // Replays the configured level in the running gameplay scene, if there is one.
    void Test_ReloadLevel() const;
};

}  // namespace Game
