/*
 * Turns the callbacks of a scene change into lines of text. Context, scenes, presenter and loading
 * screen append to one journal, so a test can compare the order of calls across them, while the
 * progress values given to the loading screen are kept apart in loadingBar. Where an override also
 * calls its base, the real behaviour runs beneath the recording. SceneFlowFixture registers the
 * types by name, installs a pool service and empties the recorded state before a test body runs.
 */
#pragma once
// A small application for the scene flow tests: a context, three scene controllers, a scene
// presenter and a loading screen that write what happens to them into `journal`, and the fixture
// content under tests/fixtures/scenes/flow (scenes First, Second, Bare and Errors).
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/BaseLoadingScene.h"
#include "framework/scenes/BaseSceneController.h"
#include "framework/scenes/PoolService.h"
#include "framework/scenes/SceneTypes.h"
#include "framework/services/InternalPoolService.h"
#include "framework/services/Messenger.h"
#include "framework/services/TypeName.h"
#include "framework/ui/BaseScenePresenter.h"
#include "tests/common/EngineFixture.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Testing {

// Inline, so that source files including this header share one journal. Entries would outlast a
// test, which is why the fixture's constructor clears it.
inline std::vector<std::string> journal;
inline std::vector<float> loadingBar;  // every value the loading screen was shown

class TestContext : public Engine::ComponentOf<TestContext, Kestra::SceneManagement::BaseContext> {
protected:
    void PreInitialize() override { journal.push_back("Context.PreInitialize"); }
    // Waits for the base routine to finish before setting the flag, so the Context.Initialized
    // entry follows whatever the base does while initializing.
    Engine::Routine Initialize() override {
        co_await Engine::Host::Current().Routines().Run(BaseContext::Initialize(), this);
        SetInitialized(true);
        journal.push_back("Context.Initialized");
    }
    void StartChangeScene() override { journal.push_back("Context.StartChangeScene"); }
    // fmt prints the shortest form of the number: 0.5 gives "0.5" and 1 gives "1".
    void OnLoadSceneProgress(float percentage) override {
        journal.push_back(fmt::format("Context.OnLoadSceneProgress {0}", percentage));
    }
    void OnLoadSceneComplete() override { journal.push_back("Context.OnLoadSceneComplete"); }
    void OnFocus(bool hasFocus) override { journal.push_back(fmt::format("Context.OnFocus {0}", hasFocus)); }
    void OnPause(bool paused) override { journal.push_back(fmt::format("Context.OnPause {0}", paused)); }
    void OnQuit() override { journal.push_back("Context.OnQuit"); }
};

// Journals its calls under its name; requests `requests` of the assets One, Two, Three and Four.
template <class Self>
class JournalingScene : public Engine::ComponentOf<Self, Kestra::SceneManagement::BaseSceneController<TestContext>> {
public:
    // Each scene class has a counter of its own, so FirstScene can make 2 requests while
    // SecondScene makes none. Keep it at 4 or below, the size of the names array that
    // RequestAssets indexes.
    inline static int requests = 0;
    int executes = 0;

    void RequestAssets() override {
        static const char* names[] = {"One", "Two", "Three", "Four"};
        Write("RequestAssets");
        // The name serves as both id and path: with requests at 2 this asks for One and Two. The
        // template keyword is needed because the base class depends on Self.
        for (int i = 0; i < requests; ++i) this->template RequestAsset<Engine::TextAsset>(names[i], names[i]);
    }
    void Exit(bool reload) override {
        // Journaled before the base runs, so the entry precedes what the base's Exit sets off.
        Write(fmt::format("Exit {0}", reload));
        Kestra::SceneManagement::BaseSceneController<>::Exit(reload);
    }
    void Execute() override {
        // Counted before the base call and without a journal entry, so a call counts even when the
        // base ignores it.
        ++executes;
        Kestra::SceneManagement::BaseSceneController<>::Execute();
    }
    void Focus() override { Write("Focus"); }
    void Unfocus() override { Write("Unfocus"); }
    Engine::TextAsset* Requested(const std::string& id) const {
        return this->template GetRequestedAsset<Engine::TextAsset>(id);
    }

protected:
    void OnEnter() override { Write(fmt::format("OnEnter timeScale {0}", Engine::Time::TimeScale())); }
    void AfterPresenterInitialization() override { Write("AfterPresenterInitialization"); }

private:
    // Self is the concrete scene class, which tells the entries of the different scenes apart.
    void Write(const std::string& what) { journal.push_back(Kestra::Util::ClassName(typeid(Self)) + "." + what); }
};

class FirstScene : public JournalingScene<FirstScene> {};
class SecondScene : public JournalingScene<SecondScene> {};
class BareScene : public JournalingScene<BareScene> {};

class TestScenePresenter : public Engine::ComponentOf<TestScenePresenter, Kestra::UI::BaseScenePresenter<>> {
public:
    void Initialize(Kestra::SceneManagement::BaseSceneController<>& controller) override {
        BaseScenePresenter::Initialize(controller);
        journal.push_back("Presenter.Initialize");
    }
};

class RecordingLoadingScreen
    : public Engine::ComponentOf<RecordingLoadingScreen, Kestra::SceneManagement::BaseLoadingScene> {
public:
    void StartLoading(Kestra::SceneManagement::BaseContext&) override { journal.push_back("Loading.StartLoading"); }
    void LoadingProgress(float percentage) override { loadingBar.push_back(percentage); }
    void EndLoading() override {
        journal.push_back("Loading.EndLoading");
        // The screen gives its own object back to the pool, so callers must not count on it after
        // EndLoading.
        Kestra::SceneManagement::PoolService().Despawn(Owner());
    }
};

// Runs for each fixture built, so the same names may be registered repeatedly within one process.
inline void RegisterSceneTestTypes() {
    Kestra::SceneManagement::RegisterSceneTypes();
    Kestra::SceneManagement::BaseContext::ContextType<TestContext>("TestContext");
    Kestra::SceneManagement::BaseSceneController<>::ControllerType<FirstScene>("FirstScene");
    Kestra::SceneManagement::BaseSceneController<>::ControllerType<SecondScene>("SecondScene");
    Kestra::SceneManagement::BaseSceneController<>::ControllerType<BareScene>("BareScene");
    Engine::ComponentType<TestScenePresenter>("TestScenePresenter");
    Engine::ComponentType<RecordingLoadingScreen>("RecordingLoadingScreen");
    // The UI toolkit's image, as the fade templates use it.
    Engine::ComponentType<Engine::Image>("Image");
}

// A headless application around the fixture content: catalogue, scene manager, pool service.
class SceneFlowFixture : public EngineFixture {
protected:
    Kestra::Services::ServiceRegistration poolService;

    SceneFlowFixture() {
        RegisterSceneTestTypes();
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        // Passing true also drops permanent listeners, which an ordinary cleanup would carry over
        // from an earlier test.
        Kestra::EventSystem::Messenger::Cleanup(true);
        journal.clear();
        loadingBar.clear();
        FirstScene::requests = SecondScene::requests = 0;
    }

    // The scene manager is built on the catalog, so the catalog has to stay declared first. Both
    // are constructed before the constructor body registers the types.
    Engine::AssetCatalog catalog{{.root = "tests/fixtures/scenes/flow"}};
    Engine::SceneManager scenes{catalog};
};

}  // namespace Testing
