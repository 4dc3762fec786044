/*
 * Follows an application's context and its scene controllers through start-up, scene changes,
 * reloads, focus and pause, and reset. The test types write each call they receive into a journal
 * and each loading value into a list, and the tests compare these with the expected order and
 * numbers. A change runs as exit, optional fade, load behind a loading screen, asset requests and
 * entry. The context stays in the persistent scene throughout, while controllers come and go with
 * their scenes.
 */
#include "engine/core/World.h"
#include "framework/scenes/BaseContext.h"
#include "framework/scenes/BaseSceneTransition.h"
#include "tests/framework/scenes/SceneTestTypes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

namespace Testing {
namespace {

using Engine::LogLevel;
using Kestra::SceneManagement::FadeTransition;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class BaseContextTest : public SceneFlowFixture {
protected:
    template <class T>
    T* Find() {
        // Returns null until a scene holding a T has been loaded.
        return world().FindFirst<T>();
    }
    template <class T>
    bool Entered() {
        T* controller = Find<T>();
        // The controller exists some frames before it is entered, so both its presence and its
        // state are checked.
        return controller && controller->IsEnter();
    }
    template <class T>
    void StepUntilEntered() {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(host.StepUntil([&] { return Entered<T>(); }, 1000)) << "never entered";
    }
    void StartApplication() {
        first = scenes.LoadSceneAsync("First");
        StepUntilEntered<FirstScene>();
    }
    // Dereferences without a check, so a scene with a context must have been loaded before.
    TestContext& Context() { return *Find<TestContext>(); }
    // The journal without the per-frame progress lines.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ranges::copy_if(journal, std::back_inserter(calls),
                             [](const std::string& line) { return !line.starts_with("Context.OnLoadSceneProgress"); });
        return calls;
    }
    // The bar after the scene's own load: from one half on.
    std::vector<float> SecondHalf() const {
        std::vector<float> values;
        std::ranges::copy_if(loadingBar, std::back_inserter(values), [](float v) { return v >= 0.5f; });
        return values;
    }
    size_t Count(const std::string& line) const { return std::ranges::count(journal, line); }

    std::shared_ptr<Engine::SceneLoadOperation> first;
};

TEST_F(BaseContextTest, StartUpInitializesThenEntersTheFirstSceneWithoutLoadingScreen) {
    StartApplication();
    EXPECT_THAT(journal, ElementsAre("Context.PreInitialize", "Context.Initialized", "FirstScene.RequestAssets",
                                     "FirstScene.OnEnter timeScale 1", "Presenter.Initialize",
                                     "FirstScene.AfterPresenterInitialization", "Context.OnLoadSceneComplete"));
    // Being in the persistent scene is what keeps the context alive when the scene it came with is
    // unloaded.
    EXPECT_EQ(Context().Owner().GetScene(), &world().PersistentScene());
    EXPECT_TRUE(loadingBar.empty());
    // The enter transition (a quarter-second fade out) plays over the entered scene.
    FadeTransition* fade = Find<FadeTransition>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetFadeMode(), Kestra::SceneManagement::FadeMode::FadeOut);
    StepSeconds(0.3);
    EXPECT_TRUE(fade->IsDone());
}

TEST_F(BaseContextTest, ControllerIsExecutedEveryFrameOnceEntered) {
    first = scenes.LoadSceneAsync("First");
    // Two frames are enough for the scene's objects to exist but not for the entry, and until then
    // the controller isn't executed.
    Step(2);
    ASSERT_NE(Find<FirstScene>(), nullptr);
    EXPECT_EQ(Find<FirstScene>()->executes, 0);
    StepUntilEntered<FirstScene>();
    int before = Find<FirstScene>()->executes;
    Step(3);
    EXPECT_EQ(Find<FirstScene>()->executes, before + 3);
}

TEST_F(BaseContextTest, SceneChangePlaysTheExitFadeThenShowsTheLoadingScreenUntilEntry) {
    StartApplication();
    // Removes the start-up calls, so the journal compared below holds only this change.
    journal.clear();
    Context().LoadSceneAsync<SecondScene>();
    double requested = Engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(host.StepUntil([&] { return Count("Context.StartChangeScene") == 1; }));
    // The old scene is covered by the half-second exit fade before the load is shown.
    EXPECT_GE(Engine::Time::RealtimeSinceStartup() - requested, 0.5 - 1e-6);
    StepUntilEntered<SecondScene>();
    // The wait stops at the entry, and the loading screen ends only after it. One more frame lets
    // the change finish.
    Step();
    EXPECT_THAT(Calls(), ElementsAre("FirstScene.Exit false", "Context.StartChangeScene", "Loading.StartLoading",
                                     "Context.OnLoadSceneComplete", "SecondScene.RequestAssets",
                                     "SecondScene.OnEnter timeScale 1", "Presenter.Initialize",
                                     "SecondScene.AfterPresenterInitialization", "Loading.EndLoading"));
    // The scene file was read while the fade played: the bar starts at its second half.
    EXPECT_GE(loadingBar.front(), 0.5f);
    EXPECT_EQ(Find<RecordingLoadingScreen>(), nullptr) << "the loading screen went back to the pool";
}

TEST_F(BaseContextTest, WithoutRequestsTheBarRunsFromHalfToFullInOneSecondBeforeEntry) {
    StartApplication();
    Context().LoadSceneAsync<SecondScene>();
    StepUntilEntered<SecondScene>();
    std::vector<float> ramp = SecondHalf();
    ASSERT_FALSE(ramp.empty());
    // A frame lasts 1/60 of a second, and half the bar is spread over one second. The first value
    // is therefore 0.5 + 0.5 / 60, about 0.508, and about 60 values follow one another up to 1.
    EXPECT_NEAR(ramp.front(), 0.5f + 0.5f / 60, 1e-4);
    EXPECT_FLOAT_EQ(ramp.back(), 1.0f);
    EXPECT_NEAR(static_cast<double>(ramp.size()), 60, 1);
    EXPECT_TRUE(std::ranges::is_sorted(ramp));
}

TEST_F(BaseContextTest, WithFourRequestsTheBarStepsAnEighthPerArrivedAsset) {
    // A static member, set before the load, since the scene load creates the controller and the
    // test has no instance to configure.
    SecondScene::requests = 4;
    StartApplication();
    Context().LoadSceneAsync<SecondScene>();
    StepUntilEntered<SecondScene>();
    std::vector<float> ramp = SecondHalf();
    // Frames that wait for an asset repeat the last value. std::ranges::unique moves these repeats
    // to the end and returns that tail for erasing. What remains is 0.5 + 0.5 * n / 4 for n from 0
    // to 4.
    auto repeated = std::ranges::unique(ramp);
    ramp.erase(repeated.begin(), repeated.end());
    EXPECT_THAT(ramp, ElementsAre(0.5f, 0.625f, 0.75f, 0.875f, 1.0f));
    ASSERT_NE(Find<SecondScene>()->Requested("Four"), nullptr);
    EXPECT_EQ(Find<SecondScene>()->Requested("Four")->Text(), "four\n");
}

TEST_F(BaseContextTest, LoadingTheSceneShownExitsItWithReload) {
    StartApplication();
    Context().LoadSceneAsync<SecondScene>();
    StepUntilEntered<SecondScene>();
    // Lets the previous change finish, as a request made during it could be ignored.
    Step(3);
    // A weak reference becomes empty when its object is destroyed, which shows whether the reload
    // replaced the controller.
    Engine::Weak<SecondScene> old = Find<SecondScene>();
    journal.clear();
    loadingBar.clear();
    Context().LoadSceneAsync<SecondScene>();
    // No frame has run since the call: a reload has no exit fade, so the exit, the loading screen
    // and the first progress value all come from within LoadSceneAsync.
    EXPECT_THAT(journal, ElementsAre("SecondScene.Exit true", "Context.StartChangeScene", "Loading.StartLoading",
                                     "Context.OnLoadSceneProgress 0.05"));
    StepUntilEntered<SecondScene>();
    EXPECT_FALSE(old) << "a reload is a new scene";
    // Without an exit fade the bar shows the engine's load too: (0 + 0.1) / 2 on the first frame.
    EXPECT_FLOAT_EQ(loadingBar.front(), 0.05f);
}

TEST_F(BaseContextTest, ChangeAskedForWhileLoadingIsIgnored) {
    StartApplication();
    Context().LoadSceneAsync<SecondScene>();
    // Two frames later the exit fade of the first change is still playing.
    Step(2);
    Context().LoadSceneAsync<FirstScene>();
    StepUntilEntered<SecondScene>();
    // Two more seconds, enough for a second change to show itself if it had been queued instead of
    // ignored.
    Step(120);
    EXPECT_EQ(Count("FirstScene.Exit false"), 1);
    EXPECT_EQ(world().ActiveScene().Name(), "Second");
    EXPECT_TRUE(Entered<SecondScene>());
}

TEST_F(BaseContextTest, ChangeAskedForAfterTheNotificationIsAcceptedAndEndsThePreviousChange) {
    StartApplication();
    Context().LoadSceneAsync<SecondScene>();
    // The journal still holds the start-up completion, so the second one belongs to this change.
    // At this point the second scene is loaded but not yet entered, and new requests are accepted
    // again.
    ASSERT_TRUE(host.StepUntil([&] { return Count("Context.OnLoadSceneComplete") == 2; }));
    Context().LoadSceneAsync<FirstScene>();
    StepUntilEntered<FirstScene>();
    Step();
    EXPECT_EQ(world().ActiveScene().Name(), "First");
    // The overtaken scene is never entered, yet its loading screen is closed: two starts are
    // matched by two ends.
    EXPECT_EQ(Count("SecondScene.OnEnter timeScale 1"), 0);
    EXPECT_EQ(Count("Loading.StartLoading"), 2);
    EXPECT_EQ(Count("Loading.EndLoading"), 2);
    EXPECT_EQ(Find<RecordingLoadingScreen>(), nullptr);
}

TEST_F(BaseContextTest, TimeScaleIsBackAtOneWhenTheNewSceneIsEntered) {
    StartApplication();
    // With time frozen the change still has to complete, or the wait below would run out. The
    // scale is back at 1 by the time OnEnter records it.
    Engine::Time::SetTimeScale(0);
    Context().LoadSceneAsync<SecondScene>();
    StepUntilEntered<SecondScene>();
    EXPECT_THAT(journal, Contains("SecondScene.OnEnter timeScale 1"));
}

TEST_F(BaseContextTest, FocusAndPauseReachTheContextOnlyOnceInitializedAndQuitAlways) {
    first = scenes.LoadSceneAsync("First");
    // One frame creates the context and runs its early initialization only.
    Step();
    ASSERT_FALSE(Context().IsInitialized());
    host.SetFocus(false);
    host.SetPause(true);
    host.Quit();
    // The focus and pause calls were dropped, not saved for later, while the quit came through.
    // The host can still be stepped after Quit.
    EXPECT_THAT(journal, ElementsAre("Context.PreInitialize", "Context.OnQuit"));
    StepUntilEntered<FirstScene>();
    journal.clear();
    host.SetFocus(false);
    host.SetFocus(true);
    host.SetPause(true);
    // A focus change reaches the context first and then the current controller. The pause leaves
    // only the context's line in the journal.
    EXPECT_THAT(journal, ElementsAre("Context.OnFocus false", "FirstScene.Unfocus", "Context.OnFocus true",
                                     "FirstScene.Focus", "Context.OnPause true"));
}

TEST_F(BaseContextTest, SecondContextDestroysItsOwnObjectAndTheFirstKeepsRunning) {
    StartApplication();
    TestContext* original = &Context();
    Context().LoadSceneAsync<SecondScene>();
    StepUntilEntered<SecondScene>();
    // Compares the whole list with the original pointer, so both an extra context and a replaced
    // one would fail.
    EXPECT_EQ(world().FindAll<TestContext>(), std::vector<TestContext*>{original});
    EXPECT_EQ(Count("Context.PreInitialize"), 1);
    Context().LoadSceneAsync<FirstScene>();
    StepUntilEntered<FirstScene>();
}

TEST_F(BaseContextTest, SceneTypeWithoutDataIsAnErrorAndTheSceneKeepsRunning) {
    StartApplication();
    journal.clear();
    // TestContext stands for any type the scene table has no entry for. The lookup fails before
    // the running scene is told to exit, so the journal stays empty.
    Context().LoadSceneAsync<TestContext>();
    EXPECT_TRUE(log.Contains("Scene type does not exist", LogLevel::Error));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Entered<FirstScene>());
}

TEST_F(BaseContextTest, SceneWithoutControllerIsAnErrorAndALaterChangeWorks) {
    StartApplication();
    Context().LoadSceneAsync<BareScene>();
    // Waits on the scene's name, since there is no controller whose entry could be awaited.
    ASSERT_TRUE(host.StepUntil([&] { return world().ActiveScene().Name() == "Bare"; }));
    Step(5);
    EXPECT_TRUE(log.Contains("No scene controller on the root objects of the scene Bare", LogLevel::Error));
    // The change that stopped halfway must not leave the context believing that it is still
    // loading.
    Context().LoadSceneAsync<FirstScene>();
    StepUntilEntered<FirstScene>();
}

TEST_F(BaseContextTest, SceneTableReportsEmptyTypelessAndDuplicateEntries) {
    auto load = scenes.LoadSceneAsync("Errors");
    // The search comes first because Context() would dereference null before the scene has loaded.
    // Initialization is awaited, not an entry, as the table is checked there.
    ASSERT_TRUE(host.StepUntil([&] { return Find<TestContext>() && Context().IsInitialized(); }));
    EXPECT_TRUE(log.Contains("Scene mapping is misisng. Please check scene data", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Scene Type is missing. Please check scene controller type of Typeless", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Duplicate scene data type between First and Duplicate", LogLevel::Error));
    // The Errors scene has no controller: start-up stops there with an error, nothing is entered.
    Step(5);
    EXPECT_TRUE(log.Contains("No scene controller on the root objects of the scene Errors", LogLevel::Error));
}

struct Listener : Engine::Trackable {
    int heard = 0;
    void Hear() { ++heard; }
};

TEST_F(BaseContextTest, ResetStopsTheTickAndDropsEveryListenerAtTheEndOfTheFrame) {
    StartApplication();
    Listener listener;
    Kestra::EventSystem::Messenger::AddListener("Ping", Kestra::EventSystem::Callback<>(listener, &Listener::Hear),
                                                true);
    Context().Reset();
    EXPECT_FALSE(Context().IsInitialized());
    // The tick is off at once, but listeners stay until the frame ends, so this broadcast is still
    // heard. The one after the step isn't, and the count remains 1.
    Kestra::EventSystem::Messenger::Broadcast("Ping");
    EXPECT_EQ(listener.heard, 1);
    int executes = Find<FirstScene>()->executes;
    Step();
    Kestra::EventSystem::Messenger::Broadcast("Ping");
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(Find<FirstScene>()->executes, executes);
}

TEST_F(BaseContextTest, ACleanUpAfterResetSurvivesAKillAllInTheSameFrame) {
    StartApplication();
    Listener listener;
    Kestra::EventSystem::Messenger::AddListener("Ping", Kestra::EventSystem::Callback<>(listener, &Listener::Hear),
                                                true);
    Context().Reset();
    Engine::Host::Current().Routines().KillAll();  // what a controller's exit does on a scene change
    Step();
    Kestra::EventSystem::Messenger::Broadcast("Ping");
    // The reset's delayed clean-up has to run even though every routine was killed after it was
    // scheduled. Nothing was broadcast before the step, so a count of 0 means the listener is
    // gone.
    EXPECT_EQ(listener.heard, 0);
}

}  // namespace
}  // namespace Testing
