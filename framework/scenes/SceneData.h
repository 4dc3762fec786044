#pragma once
// What the context knows of one scene: the engine scene to load, the class of its controller (the
// key of the context's scene table), and the templates of the loading screen shown when leaving
// it and of the transitions played when entering and leaving it. A data asset:
//   { "sceneName": "Menu", "sceneType": "MenuScene", "loadingSceneTemplate": "LoadingScreen",
//     "enterTransitionTemplate": "FadeOut", "exitTransitionTemplate": "FadeIn" }
// The type is the controller's registered component name; the templates are catalogue addresses,
// loaded by LoadTemplates and kept while the asset lives.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"

#include <optional>
#include <string>
#include <typeindex>

namespace Kestra::SceneManagement {

class SceneData : public Engine::DataAsset {
public:
    static void Register();

    const std::string& SceneName() const { return _sceneName; }
    // The controller class, or none when the name is empty or not a registered component.
    std::optional<std::type_index> SceneType() const;

    // Null until loaded, or when the template is missing or did not load.
    Engine::GameObject* LoadingSceneTemplate() const { return _loadingScene.Result(); }
    Engine::GameObject* EnterTransitionTemplate() const { return _enterTransition.Result(); }
    Engine::GameObject* ExitTransitionTemplate() const { return _exitTransition.Result(); }

    // Starts loading the three templates from the catalogue (once).
    void LoadTemplates();
    // Whether every template load has ended, whatever the outcome.
    bool TemplatesLoaded() const;

private:
    std::string _sceneName;
    std::string _sceneType;
    std::string _loadingSceneTemplate;
    std::string _enterTransitionTemplate;
    std::string _exitTransitionTemplate;

    Engine::AssetHandle<Engine::GameObject> _loadingScene;
    Engine::AssetHandle<Engine::GameObject> _enterTransition;
    Engine::AssetHandle<Engine::GameObject> _exitTransition;
};

}  // namespace Kestra::SceneManagement
