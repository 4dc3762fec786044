#pragma once
// The views shown over the still-running stage when a level ends, and their presenters, which
// turn the buttons into the gameplay scene's navigation: victory (next level, back home, restart),
// lose (restart, and by itself after two seconds) and restart with a five-second countdown
// (continue from the checkpoint, start over, home).
#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/views/GameView.h"

namespace Engine {
class Button;
class Image;
class Label;
}  // namespace Engine

namespace Game {
class GameplayScene;
}

namespace Game::Views {

class VictoryView final : public Engine::ComponentOf<VictoryView, GameView> {
public:
    static void Register();

    Engine::UiEvent<> OnClickNextLevel;
    Engine::UiEvent<> OnClickBack;
    Engine::UiEvent<> OnClickRestart;

    void Initialize() override;
    void Show() override;

private:
    Engine::Weak<Engine::Button> buttonNextLevel;
    Engine::Weak<Engine::Button> buttonBack;
    Engine::Weak<Engine::Button> buttonRestart;
};

class LoseView final : public Engine::ComponentOf<LoseView, GameView> {
public:
    static void Register();
    static constexpr float AutoRestartSeconds = 2;

    Engine::UiEvent<> OnClickButtonRestartLevel;

    void Initialize() override;
    void Show() override;

private:
    Engine::Weak<Engine::Button> buttonRestartLevel;
    bool isDone = false;  // the restart was asked for: the automatic one does nothing
};

class GameRestartView final : public Engine::ComponentOf<GameRestartView, GameView> {
public:
    static void Register();
    static constexpr int CountDownFrom = 5;

    Engine::UiEvent<> OnClickNoThank;
    Engine::UiEvent<> OnClickRestart;
    Engine::UiEvent<> OnClickHome;

    void Initialize() override;
    void Show() override;
    void Hide() override;
    // Escape declines the offer once "no thanks" shows; during the countdown it does nothing,
    // since the offer waits for an answer (it never quits the game from here).
    bool OnKey(Engine::Key key) override;

private:
    // The label counts 5 down to 0 a second each on the unscaled clock while the bar empties in
    // five seconds of game time; the no-thanks button appears once it reads 0 for a second.
    void DoCountDown();
    void ShowCount(int count);

    Engine::Weak<Engine::Button> buttonRestart;
    Engine::Weak<Engine::Button> buttonNoThanks;
    Engine::Weak<Engine::Button> buttonHome;
    Engine::Weak<Engine::Image> progressCountDown;
    Engine::Weak<Engine::Label> labelCountDown;
    bool isHided = false;
};

class VictoryPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    VictoryPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                     GameplayScene& gameplayScene);

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    VictoryView* victoryView = nullptr;
    Engine::Weak<GameplayScene> gameplayScene;
};

class LosePresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    LosePresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                  GameplayScene& gameplayScene);

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    LoseView* view = nullptr;
    Engine::Weak<GameplayScene> gameplayScene;
};

class GameRestartPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    GameRestartPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root,
                         GameplayScene& gameplayScene);

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    GameRestartView* view = nullptr;
    Engine::Weak<GameplayScene> gameplayScene;
};

}  // namespace Game::Views
