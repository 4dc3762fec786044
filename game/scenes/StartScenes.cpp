/*
 * Registers the boot, splash and menu types and gives two scenes their entry action: the splash
 * loads the gameplay scene, and the menu plays its music.
 */
#include "game/scenes/StartScenes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioKit.h"
#include "game/gameplay/GameplayScene.h"
#include "game/menu/MenuPanels.h"

namespace Kestra {

void BootPresenter::Register() { Engine::ComponentType<BootPresenter>("BootPresenter"); }

}  // namespace Kestra

namespace Game {

void BootScene::Register() { ControllerType<BootScene>("BootScene"); }

void SplashScene::Register() { ControllerType<SplashScene>("SplashScene"); }

void SplashScene::OnEnter() {
    BaseSceneController::OnEnter();
    Context()->LoadSceneAsync<GameplayScene>();
}

void SplashPresenter::Register() { Engine::ComponentType<SplashPresenter>("SplashPresenter"); }

void MenuScene::Register() { ControllerType<MenuScene>("MenuScene"); }

void MenuScene::OnEnter() {
    BaseSceneController::OnEnter();
    // The audio kit may not exist, in which case the menu opens silently; Current() is reached
    // only after that check.
    if (Engine::AudioKit::Exists()) Engine::AudioKit::Current().Play(BackgroundSound, 1);
}

}  // namespace Game
