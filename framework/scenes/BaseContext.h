#pragma once
// The root of the application: one component in the first scene that survives every scene change.
// It keeps the table from scene controller class to scene data, the current controller, the asset
// preloader and the short-term memory; it enters the first scene, performs every later scene
// change (exit, load with the activation held, exit transition, loading screen with progress,
// preload, entry, enter transition), ticks the current controller and forwards focus, pause and
// quit. The game's context derives from it and fills the hooks; its Initialize runs the base's
// first and then sets IsInitialized:
//   co_await Engine::Host::Current().ObjectRoutines().Run(BaseContext::Initialize(), this);
//
// Authored in the first scene as a component of the game's registered context class:
//   { "type": "GameContext", "fields": { "startingScene": "SplashScene",
//                                          "sceneData": ["SplashSceneData", "GameplaySceneData"] } }
// where "startingScene" is the registered name of the first scene's controller class and
// "sceneData" lists catalogue addresses of SceneData assets.
#include "engine/assets/AssetHandle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/scenes/SceneManager.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/RoutineScheduler.h"
#include "framework/scenes/AssetPreloader.h"
#include "framework/scenes/ISceneController.h"
#include "framework/scenes/SceneData.h"
#include "framework/scenes/ShortTermMemory.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Kestra::SceneManagement {

class BaseLoadingScene;

class BaseContext : public Engine::Component {
public:
    BaseContext() = default;
    // A copy keeps the authored fields only.
    BaseContext(const BaseContext& other);
    ~BaseContext() override;

    // Registers the context class T under `name` with the base's fields; T adds its own.
    template <class T>
    static Engine::ComponentType<T> ContextType(std::string name);

    // Changes to the scene whose controller class is T (or `type`); ignored while a scene loads.
    template <class T>
    void LoadSceneAsync() {
        LoadSceneTypeAsync(typeid(T));
    }
    void LoadSceneTypeAsync(std::type_index type);

    // The asset preloader's operations, for scene controllers.
    template <class T>
    void AddAsset(const std::string& id, T& asset) {
        Preloader().AddAsset<T>(id, asset);
    }
    template <class T>
    void RequestAsset(const std::string& id, const std::string& path) {
        Preloader().Request<T>(id, path);
    }
    template <class T>
    T* GetRequestedAsset(const std::string& id) {
        return Preloader().GetAsset<T>(id);
    }
    template <class T>
    bool HasRequestedAsset(const std::string& id) {
        return Preloader().HasRequest<T>(id);
    }

    // Stops every routine, resets the pool service, clears IsInitialized and, at the end of the
    // frame, every messenger listener (permanent ones included).
    virtual void Reset();

    // Created by Initialize.
    SceneManagement::ShortTermMemory& ShortTermMemory() const;
    bool IsInitialized() const { return _isInitialized; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The per-frame tick: runs the current controller once it is entered.
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;

    virtual void PreInitialize() {}
    virtual void OnQuit() {}
    virtual void OnPause(bool) {}
    virtual void OnFocus(bool) {}
    virtual void StartChangeScene() {}
    // Creates the preloader and the short-term memory, loads the scene data (and the templates
    // they name) from the catalogue and builds the scene table; done within a few frames.
    virtual Engine::Routine Initialize();
    virtual void OnLoadSceneProgress(float) {}
    virtual void OnLoadSceneComplete() {}

    void SetInitialized(bool initialized) { _isInitialized = initialized; }

    template <class T>
    std::string GetScenePath() const {
        return ScenePath(typeid(T));
    }
    template <class T>
    ISceneController* GetSceneController() const {
        return FindController(typeid(T)).Get();
    }

private:
    // A controller component, seen through the interface it implements, while it exists.
    class ControllerRef {
    public:
        ControllerRef() = default;
        ControllerRef(Engine::Component* component, ISceneController* controller)
            : _life(component), _controller(controller) {}
        ISceneController* Get() const { return _life ? _controller : nullptr; }
        Engine::Component* Component() const { return _life.Get(); }

    private:
        Engine::Weak<Engine::Component> _life;
        ISceneController* _controller = nullptr;
    };

    static Engine::Weak<BaseContext>& Instance();

    AssetPreloader& Preloader();
    void OnSceneLoaded();
    Engine::Routine EnterFirstScene();
    Engine::Routine LoadingProgress(std::type_index nextSceneType,
                                     std::shared_ptr<Engine::SceneLoadOperation> loadingAsync);
    Engine::Routine LoadSceneData();
    void BuildSceneLookup();
    Engine::Routine ResetMessenger();
    void EndPreviousChange();
    void EndLoading();
    // One frame of the bar's second half: the preloader's progress, or one second when nothing is
    // requested. True once it is full.
    bool ReportSecondHalf(bool preloading, float& elapsed);

    SceneData* SceneDataOf(std::type_index type) const;
    std::string ScenePath(std::type_index type) const;
    ControllerRef FindController(std::type_index type) const;
    std::string CurrentSceneName() const;

    std::string _startingScene;
    std::vector<std::string> _sceneData;

    std::vector<Engine::AssetHandle<SceneData>> _sceneDataHandles;
    std::unordered_map<std::type_index, SceneData*> _sceneLookup;
    ControllerRef _currentSceneController;
    SceneData* _currentSceneData = nullptr;
    SceneData* _nextSceneData = nullptr;
    std::unique_ptr<AssetPreloader> _assetPreloader;
    bool _isInitialized = false;
    bool _isLoading = false;
    std::unique_ptr<SceneManagement::ShortTermMemory> _shortTermMemory;
    Engine::RoutineHandle _resetMessengerCor;
    Engine::RoutineHandle _loadingRoutine;
    Engine::Weak<BaseLoadingScene> _loadingScreen;
    Engine::SceneLoadedSubscription _sceneLoaded;
};

template <class T>
Engine::ComponentType<T> BaseContext::ContextType(std::string name) {
    Engine::ComponentType<T> type(std::move(name));
    type.template Field<std::string>("startingScene", &BaseContext::_startingScene)
        .template Field<std::vector<std::string>>("sceneData", &BaseContext::_sceneData);
    return type;
}

}  // namespace Kestra::SceneManagement
