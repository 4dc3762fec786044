#pragma once
// The home menu: the menu panel with its eight buttons (play and level lead somewhere, the others
// only log), and the level panel, one item a level script, locked past the furthest unlocked level.
#include "engine/core/Weak.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/BaseScenePresenter.h"
#include "framework/ui/BaseViewPresenter.h"
#include "game/views/GameView.h"

#include <cstdint>

namespace Engine {
class Button;
class GameObject;
class Label;
class ScrollList;
}  // namespace Engine

namespace Game {

class GameContext;
class MenuScene;

class MenuHomePresenter final : public Engine::ComponentOf<MenuHomePresenter, Kestra::UI::BaseScenePresenter<MenuScene>> {
public:
    static void Register();

protected:
    void Initialize(MenuScene& scene) override;
};

}  // namespace Game

namespace Game::Views {

class MenuPanel final : public Engine::ComponentOf<MenuPanel, GameView> {
public:
    static void Register();

    Engine::UiEvent<> OnClickPlay;
    Engine::UiEvent<> OnClickSetting;
    Engine::UiEvent<> OnClickNoAds;
    Engine::UiEvent<> OnClickVip;
    Engine::UiEvent<> OnClickLevel;
    Engine::UiEvent<> OnClickSkin;
    Engine::UiEvent<> OnClickRoom;
    Engine::UiEvent<> OnClickEspecially;

    void Initialize() override;

private:
    Engine::Weak<Engine::Button> playButton;
    Engine::Weak<Engine::Button> settingButton;
    Engine::Weak<Engine::Button> noAdsBtn;
    Engine::Weak<Engine::Button> vipBtn;
    Engine::Weak<Engine::Button> levelBtn;
    Engine::Weak<Engine::Button> skinBtn;
    Engine::Weak<Engine::Button> roomBtn;
    Engine::Weak<Engine::Button> especiallyBtn;
};

enum class UILevelType : int32_t { Lock = 1, Completed = 2, Current = 3 };

// One level of the panel in one of three looks; the current and completed looks carry a button.
class UIItemLevel final : public Engine::ComponentOf<UIItemLevel> {
public:
    static void Register();

    void Init(int32_t level, UILevelType type);
    void OnClickChooseLevel();
    int32_t Level() const { return level; }
    UILevelType Type() const { return _type; }

    Engine::UiEvent<int32_t> OnClickButtonLevel;

protected:
    void Start() override;

private:
    Engine::Weak<Engine::GameObject> objLock;
    Engine::Weak<Engine::GameObject> objCurrent;
    Engine::Weak<Engine::GameObject> objCompleted;
    Engine::Weak<Engine::Label> labelLevelCurrent;
    Engine::Weak<Engine::Label> labelLevelCompleted;
    int32_t level = 0;
    UILevelType _type = UILevelType::Lock;
};

// The level list. Its container is a scroll list, so a long list keeps only the visible items
// alive; an item object that scrolls in takes the look of its new level.
class PanelLevelView final : public Engine::ComponentOf<PanelLevelView, GameView> {
public:
    static void Register();

    Engine::UiEvent<> OnClickButtonBack;
    Engine::UiEvent<int32_t> OnClickButtonLevel;

    void Initialize() override;
    // `total` levels; those before `current` are completed, those after it locked.
    void Init(int32_t total, int32_t current);
    Engine::ScrollList* Container() const { return container.Get(); }

private:
    void BindItem(int index, Engine::GameObject& item);

    Engine::Weak<Engine::ScrollList> container;
    Engine::Weak<Engine::Button> buttonBack;
    Engine::Weak<Engine::GameObject> uiItemlevel;
    int32_t _current = 0;
};

class MenuPanelPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    MenuPanelPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root, GameContext& context);

protected:
    void AddViews() override;
    void AddChildren() override {}

private:
    void PlayHandler();
    void OnClickButtonLevel();

    MenuPanel* menuPanelView = nullptr;
    Engine::Weak<GameContext> gameContext;
};

class PanelLevelPresenter final : public Kestra::UI::BaseViewPresenter<> {
public:
    PanelLevelPresenter(Kestra::UI::BaseScenePresenter<>& scenePresenter, Engine::Transform& root, GameContext& context);

protected:
    void AddViews() override;
    void AddChildren() override {}
    void OnShow() override;

private:
    void OnClickButtonLevel(int32_t level);

    PanelLevelView* view = nullptr;
    Engine::Weak<GameContext> gameContext;
};

}  // namespace Game::Views
