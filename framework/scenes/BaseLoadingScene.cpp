/*
 * Keeps a loading screen's object alive across scene loads, and lets the screen that shows nothing
 * return itself to the pool when loading ends.
 */
#include "framework/scenes/BaseLoadingScene.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/scenes/PoolService.h"

namespace Kestra::SceneManagement {

void BaseLoadingScene::Awake() { Owner().SetSurvivesSceneLoads(true); }

void NullLoadingScene::Register() { Engine::ComponentType<NullLoadingScene>("NullLoadingScene"); }

void NullLoadingScene::EndLoading() { PoolService().Despawn(Owner()); }

}  // namespace Kestra::SceneManagement
