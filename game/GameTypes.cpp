/*
 * Registers the component types in one pass, calling a registration function for each class or
 * group of classes. The calls start with the engine's components, go on to the framework, runtime
 * and game types, and end with the shared dialogs. Nothing is returned or kept here.
 */
#include "game/GameTypes.h"

#include "data/texts/TextTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/app/EngineComponents.h"
#include "engine/camera/CameraRig2D.h"
#include "framework/scenes/SceneTypes.h"
#include "framework/ui/DialogTypes.h"
#include "game/context/GameContext.h"
#include "game/context/LevelManager.h"
#include "game/fitting/FittingTypes.h"
#include "game/gameplay/GameplayScene.h"
#include "game/menu/MenuPanels.h"
#include "game/scenes/ImageLoadingScene.h"
#include "game/scenes/StartScenes.h"
#include "game/settings/SettingView.h"
#include "game/shop/ShopTypes.h"
#include "game/views/EndOfLevelViews.h"
#include "game/views/InGameView.h"
#include "game/views/UnwiredViews.h"
#include "runtime/actors/ActorTypes.h"
#include "runtime/timeline/ChoiceView.h"
#include "runtime/timeline/DialogView.h"

namespace Game {

void RegisterGameTypes() {
    Engine::RegisterEngineComponents();
    // Building the ComponentType with a name and no chained fields is the whole registration of
    // this type.
    Engine::ComponentType<Engine::CameraRig2D>("CameraRig2D");
    Kestra::SceneManagement::RegisterSceneTypes();
    Kestra::Localization::RegisterTextTypes();
    Quill::Actors::RegisterActorTypes();
    Quill::Timeline::Views::ChoiceView::Register();
    Quill::Timeline::Views::ShowDialogView::Register();
    // A call of this form covers a group of types listed elsewhere, while a class registered
    // through its own static Register needs its own line in this function.
    RegisterFittingTypes();
    GameContext::Register();
    LevelManager::Register();
    GameplayScene::Register();
    GameplayPresenter::Register();
    TestingManager::Register();
    Kestra::BootPresenter::Register();
    BootScene::Register();
    SplashScene::Register();
    SplashPresenter::Register();
    MenuScene::Register();
    MenuHomePresenter::Register();
    Views::MenuPanel::Register();
    Views::UIItemLevel::Register();
    Views::PanelLevelView::Register();
    ImageLoadingScene::Register();
    Views::InGameView::Register();
    Views::VictoryView::Register();
    Views::LoseView::Register();
    Views::GameRestartView::Register();
    Views::WinView::Register();
    Views::NextLevelView::Register();
    RegisterShopTypes();
    Views::SettingView::Register();
    Kestra::UI::RegisterDialogTypes();
}

}  // namespace Game
