/*
 * Binds a scene's data asset to its fields, resolves the controller name to a type and loads the
 * three templates by address. LoadTemplates starts the loads, and TemplatesLoaded tells when they
 * have ended.
 */
#include "framework/scenes/SceneData.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataAssetRegistry.h"

namespace Kestra::SceneManagement {

namespace {

// An empty address stays an empty handle: the context reports the missing template when it needs it.
void Load(Engine::AssetHandle<Engine::GameObject>& handle, const std::string& address) {
    // A handle that is already valid is kept, so a repeated LoadTemplates starts no second load.
    if (!address.empty() && !handle.IsValid())
        handle = Engine::AssetCatalog::Current().LoadAsync<Engine::GameObject>(address);
}

// An invalid handle counts as ended, since an empty address would otherwise hold TemplatesLoaded
// at false for good. It is therefore also true before LoadTemplates has run.
bool Ended(const Engine::AssetHandle<Engine::GameObject>& handle) { return !handle.IsValid() || handle.IsDone(); }

}  // namespace

void SceneData::Register() {
    // These strings are the keys used in content, so renaming one means changing the assets too.
    Engine::DataAssetType<SceneData>("SceneData")
        .Field("sceneName", &SceneData::_sceneName)
        .Field("sceneType", &SceneData::_sceneType)
        .Field("loadingSceneTemplate", &SceneData::_loadingSceneTemplate)
        .Field("enterTransitionTemplate", &SceneData::_enterTransitionTemplate)
        .Field("exitTransitionTemplate", &SceneData::_exitTransitionTemplate);
}

std::optional<std::type_index> SceneData::SceneType() const {
    const Engine::ComponentInfo* info = Engine::ComponentRegistry::Instance().Find(_sceneType);
    if (!info) return std::nullopt;
    return info->type;
}

void SceneData::LoadTemplates() {
    Load(_loadingScene, _loadingSceneTemplate);
    Load(_enterTransition, _enterTransitionTemplate);
    Load(_exitTransition, _exitTransitionTemplate);
}

bool SceneData::TemplatesLoaded() const {
    return Ended(_loadingScene) && Ended(_enterTransition) && Ended(_exitTransition);
}

}  // namespace Kestra::SceneManagement
