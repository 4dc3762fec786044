#pragma once
// The scenes around the gameplay scene: boot and splash (either may be the context's starting
// scene; only the splash moves on by itself, straight into the level the player stands at) and the
// home menu, which starts its background music on every entry.
#include "framework/scenes/BaseSceneController.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/context/GameContext.h"

namespace Kestra {

class BootPresenter;

// A scene presenter with no behaviour of its own.
class BootPresenter final : public Engine::ComponentOf<BootPresenter, UI::BaseScenePresenter<>> {
public:
    static void Register();
};

}  // namespace Kestra

namespace Game {

class SplashPresenter;
class MenuHomePresenter;

class BootScene final
    : public Engine::ComponentOf<BootScene, Kestra::SceneManagement::BaseSceneController<GameContext, Kestra::BootPresenter>> {
public:
    static void Register();
    void RequestAssets() override {}
};

class SplashScene final
    : public Engine::ComponentOf<SplashScene, Kestra::SceneManagement::BaseSceneController<GameContext, SplashPresenter>> {
public:
    static void Register();
    void RequestAssets() override {}

protected:
    void OnEnter() override;
};

class SplashPresenter final : public Engine::ComponentOf<SplashPresenter, Kestra::UI::BaseScenePresenter<SplashScene>> {
public:
    static void Register();
};

class MenuScene final
    : public Engine::ComponentOf<MenuScene, Kestra::SceneManagement::BaseSceneController<GameContext, MenuHomePresenter>> {
public:
    static void Register();
    static constexpr const char* BackgroundSound = "Sound Background 1";
    void RequestAssets() override {}

protected:
    void OnEnter() override;
};

}  // namespace Game
