/*
 * Drives the game from scene to scene: it loads the table of scene data, enters the first scene
 * and carries out each later change. The scene manager's loaded notification either starts the
 * first entry or, while _isLoading is set, releases the change that is waiting for it. A change
 * exits the old controller, plays the exit transition, shows a loading screen, activates the new
 * scene, preloads its assets and then enters its controller. Long steps are routines, so objects
 * that may vanish across a wait are held weakly and tested again afterwards.
 */
#include "framework/scenes/BaseContext.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "framework/scenes/BaseLoadingScene.h"
#include "framework/scenes/BaseSceneTransition.h"
#include "framework/scenes/PoolService.h"
#include "framework/services/Messenger.h"
#include "framework/services/TypeName.h"

#include <algorithm>
#include <stdexcept>

namespace Kestra::SceneManagement {

using Engine::Log;

namespace {

// Preloading and scene changes run here, where a kill-all can end them.
Engine::RoutineScheduler& Routines() { return Engine::Host::Current().Routines(); }
// The start-up and the messenger clean-up are the context's own: a controller's kill-all on a
// scene change, or a Reset, must not end them half-way.
Engine::RoutineScheduler& OwnRoutines() { return Engine::Host::Current().ObjectRoutines(); }

Engine::SceneManager& Scenes() {
    if (!Engine::SceneManager::Exists()) throw std::logic_error("The context needs a SceneManager to load scenes");
    return Engine::SceneManager::Current();
}

// Waits are named before they are awaited throughout: GCC 12 destroys a temporary with captures
// twice when it is made inside the co_await expression.

// A copy of the template through the pool service, seen as its T component. Without a template, or
// with one that lacks a T, the error names the scene and nothing is made.
template <class T>
Engine::Weak<T> CreateFromTemplate(Engine::GameObject* source, const char* what, const std::string& scene) {
    if (!source) {
        Log::Error("No {0} template in the scene data of {1}", what, scene);
        return nullptr;
    }
    Engine::GameObject& copy = PoolService().Spawn(*source);
    T* component = copy.GetComponent<T>();
    // The copy is already spawned when the component turns out to be missing, so it is despawned
    // again and the caller gets null.
    if (!component) {
        Log::Error("The {0} template {1} of {2} has no {3}", what, source->Name(), scene, Util::ClassName(typeid(T)));
        PoolService().Despawn(copy);
    }
    return component;
}

// Does nothing without a loading screen, so a scene change also works when no template was given.
void Report(const Engine::Weak<BaseLoadingScene>& loading, float percentage) {
    if (loading) loading->LoadingProgress(percentage);
}

}  // namespace

// Copies the configuration only. The copy starts without scene table, controller or running change
// of its own.
BaseContext::BaseContext(const BaseContext& other)
    : Component(other), _startingScene(other._startingScene), _sceneData(other._sceneData) {}

BaseContext::~BaseContext() = default;

// A weak reference, so it reads as empty once the context is destroyed and a later one can take
// the place.
Engine::Weak<BaseContext>& BaseContext::Instance() {
    static Engine::Weak<BaseContext> instance;
    return instance;
}

AssetPreloader& BaseContext::Preloader() {
    if (!_assetPreloader) throw std::logic_error("The context's assets are used before its Initialize");
    return *_assetPreloader;
}

SceneManagement::ShortTermMemory& BaseContext::ShortTermMemory() const {
    if (!_shortTermMemory) throw std::logic_error("The short-term memory is used before the context's Initialize");
    return *_shortTermMemory;
}

// The first context to wake becomes the instance and survives scene loads; a later one removes
// itself and skips PreInitialize.
void BaseContext::Awake() {
    Engine::Weak<BaseContext>& instance = Instance();
    if (instance && instance.Get() != this) {
        // Inactive at once, so it takes no further part in this frame; the object goes at its end.
        Engine::World::Current().Destroy(Owner());
        Owner().SetActive(false);
        return;
    }
    instance = this;
    Owner().SetSurvivesSceneLoads(true);
    PreInitialize();
}

// The callback captures this, so OnDisable has to drop the subscription.
void BaseContext::OnEnable() {
    _sceneLoaded = Scenes().OnSceneLoaded([this](Engine::Scene&) { OnSceneLoaded(); });
}

void BaseContext::OnDisable() { _sceneLoaded.Reset(); }

void BaseContext::OnSceneLoaded() {
    if (_isLoading) {
        // _isLoading is still set during this call, so a scene change requested from inside it is
        // ignored. Clearing the flag afterwards lets LoadingProgress go on.
        OnLoadSceneComplete();
        _isLoading = false;
    } else if (!_isInitialized) {
        OwnRoutines().Run(EnterFirstScene(), this);
    }
}

// The accessors for the preloader and the short-term memory throw until this has run. The scene
// table is built last because it reads the data that LoadSceneData waits for.
Engine::Routine BaseContext::Initialize() {
    _assetPreloader = std::make_unique<AssetPreloader>();
    _shortTermMemory = std::make_unique<SceneManagement::ShortTermMemory>();
    co_await OwnRoutines().Run(LoadSceneData(), this);
    BuildSceneLookup();
}

// Loads in two waves, first the scene data and then the templates each one names, because the
// templates are unknown until their data is there.
Engine::Routine BaseContext::LoadSceneData() {
    _sceneDataHandles.clear();
    for (const std::string& address : _sceneData) {
        // An empty entry keeps its place as an empty handle; the scene table reports it.
        Engine::AssetHandle<SceneData>& handle = _sceneDataHandles.emplace_back();
        if (!address.empty()) handle = Engine::AssetCatalog::Current().LoadAsync<SceneData>(address);
    }
    // An invalid handle counts as ended; otherwise one empty address would keep the wait from ever
    // finishing. For the addresses "A", "" and "B" it ends when A and B are done.
    auto ended = [](const Engine::AssetHandle<SceneData>& h) { return !h.IsValid() || h.IsDone(); };
    Engine::WaitForCondition dataLoaded([&] { return std::ranges::all_of(_sceneDataHandles, ended); });
    co_await dataLoaded;
    for (const auto& handle : _sceneDataHandles)
        if (SceneData* data = handle.Result()) data->LoadTemplates();
    // Data that failed to load has no templates to wait for and counts as ready.
    Engine::WaitForCondition templatesLoaded([&] {
        return std::ranges::all_of(_sceneDataHandles,
                                   [](const auto& h) { return !h.Result() || h.Result()->TemplatesLoaded(); });
    });
    co_await templatesLoaded;
}

// Keys each scene by its controller type. Bad entries are logged and skipped, so one of them
// doesn't keep the other scenes from being entered.
void BaseContext::BuildSceneLookup() {
    _sceneLookup.clear();
    for (const auto& handle : _sceneDataHandles) {
        SceneData* data = handle.Result();
        if (!data) {
            Log::Error("Scene mapping is misisng. Please check scene data");
            continue;
        }
        std::optional<std::type_index> type = data->SceneType();
        if (!type) {
            Log::Error("Scene Type is missing. Please check scene controller type of " + data->SceneName());
            continue;
        }
        // try_emplace keeps the first entry of a type, so a duplicate changes nothing but the log.
        // The table borrows its pointers from the data behind _sceneDataHandles.
        auto [entry, added] = _sceneLookup.try_emplace(*type, data);
        if (!added)
            Log::Error("Duplicate scene data type between " + entry->second->SceneName() + " and " + data->SceneName());
    }
}

// Enters the scene that is already showing when the game starts, so there is no exit transition,
// no loading screen and no scene load.
Engine::Routine BaseContext::EnterFirstScene() {
    co_await OwnRoutines().Run(Initialize(), this);
    const Engine::ComponentInfo* starting = Engine::ComponentRegistry::Instance().Find(_startingScene);
    if (!starting) {
        Log::Error("Scene type not found " + _startingScene);
        co_return;
    }
    _currentSceneData = SceneDataOf(starting->type);
    _currentSceneController = FindController(starting->type);
    // Both lookups have already logged what is missing.
    if (!_currentSceneData || !_currentSceneController.Get()) co_return;
    auto enter = CreateFromTemplate<BaseSceneTransition>(_currentSceneData->EnterTransitionTemplate(),
                                                         "enter transition", CurrentSceneName());
    _currentSceneController.Get()->Initialize(*this);
    _currentSceneController.Get()->RequestAssets();
    // Runs even without requests: an empty list ends at once with IsDone set, so the wait below
    // always has an end to reach.
    Routines().Run(_assetPreloader->LoadingProcessSynchronous(), this);
    Engine::WaitForCondition preloaded([this] { return _assetPreloader->IsDone(); });
    co_await preloaded;
    // Fetched again, as the controller may have been destroyed during the wait.
    if (ISceneController* controller = _currentSceneController.Get()) controller->Enter();
    if (enter) enter->StartTransition();
    OnLoadSceneComplete();
}

// Ignored while another scene is still loading. Everything that can refuse the change is tested
// before the running scene is touched.
void BaseContext::LoadSceneTypeAsync(std::type_index type) {
    if (_isLoading) return;
    auto next = _sceneLookup.find(type);
    if (next == _sceneLookup.end()) {
        Log::Error("Scene type does not exist");
        return;
    }
    Engine::SceneManager& scenes = Scenes();
    // Checked before anything is left: the scene now shown keeps running.
    if (!scenes.Contains(next->second->SceneName())) {
        Log::Error("Scene {0} cannot be loaded: the asset catalogue has no such address", next->second->SceneName());
        return;
    }
    // A scene left while paused or slowed would otherwise pass its time scale on to the change and
    // the next scene.
    Engine::Time::SetTimeScale(1);
    if (ISceneController* controller = _currentSceneController.Get()) {
        const Engine::Component& shown = *_currentSceneController.Component();
        // Exit learns whether the same controller class is being entered again, as in a restart of
        // the scene. It comes before the new routine is started, since a kill-all in Exit would
        // end that one too.
        controller->Exit(std::type_index(typeid(shown)) == type);
    }
    _assetPreloader->Clear();
    EndPreviousChange();
    std::shared_ptr<Engine::SceneLoadOperation> loading = scenes.LoadSceneAsync(next->second->SceneName());
    // Set before the routine runs, so the loaded notification is taken as the end of this change.
    _isLoading = true;
    _loadingRoutine = Routines().Run(LoadingProgress(type, std::move(loading)), this);
}

// A change asked for after the scene-loaded notification finds the previous one still running
// (and, with its new controller not yet found, no controller to exit): it ends here.
void BaseContext::EndPreviousChange() {
    // Stopped before its screen is closed, so the old routine can't go on to enter a controller or
    // report progress beside the new change.
    Routines().Stop(_loadingRoutine);
    EndLoading();
}

void BaseContext::EndLoading() {
    // The member is emptied before the call, so a second EndLoading finds no screen and does
    // nothing.
    Engine::Weak<BaseLoadingScene> screen = std::exchange(_loadingScreen, nullptr);
    if (screen) screen->EndLoading();
}

Engine::Routine BaseContext::LoadingProgress(std::type_index nextSceneType,
                                              std::shared_ptr<Engine::SceneLoadOperation> loadingAsync) {
    // Holds the new scene back until the exit transition has ended and the loading screen is up.
    loadingAsync->SetAllowSceneActivation(false);
    auto exit = CreateFromTemplate<BaseSceneTransition>(
        _currentSceneData ? _currentSceneData->ExitTransitionTemplate() : nullptr, "exit transition",
        CurrentSceneName());
    if (exit) {
        exit->StartTransition();
        // A transition destroyed while playing counts as done, so the change can't hang on it.
        Engine::WaitForCondition exitDone([exit] { return !exit || exit->IsDone(); });
        co_await exitDone;
    }
    StartChangeScene();
    _nextSceneData = SceneDataOf(nextSceneType);
    // The screen comes from the scene being left, since _currentSceneData changes only shortly
    // before Enter.
    _loadingScreen = CreateFromTemplate<BaseLoadingScene>(
        _currentSceneData ? _currentSceneData->LoadingSceneTemplate() : nullptr, "loading screen", CurrentSceneName());
    if (_loadingScreen) _loadingScreen->StartLoading(*this);
    while (!loadingAsync->Failed() && loadingAsync->Progress() < Engine::SceneLoadOperation::ReadyProgress) {
        // Loading the scene fills the first half of the bar: progress 0 shows 0.05, 0.4 shows 0.25
        // and 0.9 would show 0.5, where the second half begins.
        float percentage = (loadingAsync->Progress() + 0.1f) * 0.5f;
        Report(_loadingScreen, percentage);
        OnLoadSceneProgress(percentage);
        co_await Engine::WaitForNextFrame{};
    }
    if (loadingAsync->Failed()) {
        // The scene manager has logged why; the next change may be asked for.
        _isLoading = false;
        EndLoading();
        co_return;
    }
    loadingAsync->SetAllowSceneActivation(true);
    // OnSceneLoaded clears the flag. Only then are the new scene's root objects there to be
    // searched for a controller.
    Engine::WaitForCondition loaded([this] { return !_isLoading; });
    co_await loaded;

    _currentSceneController = FindController(nextSceneType);
    if (!_currentSceneController.Get()) {
        EndLoading();
        co_return;
    }
    _currentSceneController.Get()->Initialize(*this);
    // Requests have to be made before HasAnyRequest is read, as that decides how the second half
    // of the bar is filled.
    _currentSceneController.Get()->RequestAssets();
    bool preloading = _assetPreloader->HasAnyRequest();
    if (preloading) Routines().Run(_assetPreloader->LoadingProcessSynchronous(), this);
    float elapsed = 0;
    while (!ReportSecondHalf(preloading, elapsed)) co_await Engine::WaitForNextFrame{};

    co_await Engine::WaitForNextFrame{};
    // Until here the context still counts as being in the old scene, for its templates as well as
    // for the name in error lines.
    _currentSceneData = _nextSceneData;
    if (ISceneController* controller = _currentSceneController.Get()) controller->Enter();
    co_await Engine::WaitForNextFrame{};
    // Created while the loading screen is still up, but started only after unused assets have been
    // unloaded, so that work is over before the transition plays.
    auto enter = CreateFromTemplate<BaseSceneTransition>(_nextSceneData->EnterTransitionTemplate(), "enter transition",
                                                         _nextSceneData->SceneName());
    EndLoading();
    co_await Engine::WaitForNextFrame{};
    std::shared_ptr<Engine::AsyncOperation> unload = Scenes().UnloadUnusedAssets();
    Engine::WaitForCondition unloaded([unload] { return unload->IsDone(); });
    co_await unloaded;
    if (enter) enter->StartTransition();
}

// Moves the bar from 0.5 to 1 and returns true when the wait is over. With preloading it follows
// the assets, so half of them loaded shows 0.75.
bool BaseContext::ReportSecondHalf(bool preloading, float& elapsed) {
    if (preloading) {
        if (_assetPreloader->IsDone()) return true;
        Report(_loadingScreen, 0.5f + 0.5f * _assetPreloader->Progress());
        return false;
    }
    // Without preloading the bar is filled by time over about one second: 0.4 seconds show 0.7,
    // and 1 second or more shows 1 and ends the wait.
    elapsed += Engine::Time::DeltaTime();
    float percentage = std::min(Engine::Lerp(0.5f, 1.0f, elapsed), 1.0f);
    Report(_loadingScreen, percentage);
    return percentage >= 1;
}

// The controller executes only between its Enter and its exit, as IsEnter tells; during preloading
// it exists but is not run.
void BaseContext::Update() {
    if (!_isInitialized) return;
    if (ISceneController* controller = _currentSceneController.Get(); controller && controller->IsEnter())
        controller->Execute();
}

// The context's own hook comes first, then the controller's, if there is one.
void BaseContext::OnApplicationFocus(bool hasFocus) {
    if (!_isInitialized) return;
    OnFocus(hasFocus);
    if (ISceneController* controller = _currentSceneController.Get()) {
        if (hasFocus)
            controller->Focus();
        else
            controller->Unfocus();
    }
}

void BaseContext::OnApplicationPause(bool pauseStatus) {
    if (_isInitialized) OnPause(pauseStatus);
}

void BaseContext::OnApplicationQuit() { OnQuit(); }

// Puts the context back before its first scene: with _isInitialized false, the next loaded
// notification goes through EnterFirstScene again, unless a change is marked as loading.
void BaseContext::Reset() {
    Routines().KillAll();
    PoolService().Reset();
    _isInitialized = false;
    // A second Reset in the same frame replaces the pending clean-up, so just one is left to run.
    OwnRoutines().Stop(_resetMessengerCor);
    _resetMessengerCor = OwnRoutines().Run(ResetMessenger(), this);
}

Engine::Routine BaseContext::ResetMessenger() {
    // Listeners stay registered until the frame ends, so messages sent in the rest of it still
    // find them.
    co_await Engine::WaitForEndOfFrame{};
    EventSystem::Messenger::Cleanup(true);
    _resetMessengerCor = {};
}

// Null, with a logged error, for a type that has no entry in the scene table.
SceneData* BaseContext::SceneDataOf(std::type_index type) const {
    auto entry = _sceneLookup.find(type);
    if (entry != _sceneLookup.end()) return entry->second;
    Log::Error("Null mapping at type " + Util::ClassName(type));
    return nullptr;
}

// Returns an empty string and logs an error when the type is unknown, so callers have to test for
// it.
std::string BaseContext::ScenePath(std::type_index type) const {
    auto entry = _sceneLookup.find(type);
    if (entry != _sceneLookup.end()) return entry->second->SceneName();
    Log::Error("Scene type not found " + Util::ClassName(type));
    return {};
}

BaseContext::ControllerRef BaseContext::FindController(std::type_index type) const {
    // The type only has to be known to the table; it is not compared with the class of the
    // controller found below.
    if (!_sceneLookup.contains(type)) {
        Log::Error("Scene type not found " + Util::ClassName(type));
        return {};
    }
    // The first root with a controller, whatever its class.
    Engine::Scene& scene = Engine::World::Current().ActiveScene();
    for (Engine::GameObject* root : scene.RootObjects())
        if (auto* controller = root->GetComponent<ISceneController>())
            return {dynamic_cast<Engine::Component*>(controller), controller};
    Log::Error("No scene controller on the root objects of the scene " + scene.Name());
    return {};
}

// Gives error lines a readable name even before the first scene has been entered.
std::string BaseContext::CurrentSceneName() const {
    return _currentSceneData ? _currentSceneData->SceneName() : std::string("(no scene)");
}

}  // namespace Kestra::SceneManagement
