/*
 * Checks the life of a scene controller from Initialize through Enter and Execute to Exit, with a
 * context and a presenter made by hand. OrderScene and OrderPresenter append lines to the shared
 * journal, from which a test reads the order of the steps, while a counter shows how often Execute
 * reached the presenter. The fixture attaches the presenter directly, so Enter finds one without a
 * scene being loaded. Initialize has to give the controller its context before Enter.
 */
#include "engine/core/World.h"
#include "framework/scenes/BaseSceneController.h"
#include "tests/framework/scenes/SceneTestTypes.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace Testing {
namespace {

using Engine::LogLevel;
using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
using Kestra::SceneManagement::BaseSceneController;
using ::testing::ElementsAre;

// Writes whether the controller counts as entered at each step of its Enter.
class OrderPresenter : public Engine::ComponentOf<OrderPresenter, Kestra::UI::BaseScenePresenter<>> {
public:
    int executes = 0;
    void Initialize(BaseSceneController<>& controller) override {
        BaseScenePresenter::Initialize(controller);
        journal.push_back(std::string("Presenter.Initialize entered=") + (controller.IsEnter() ? "yes" : "no"));
    }
    void Execute() override { ++executes; }
};

class OrderScene : public Engine::ComponentOf<OrderScene, BaseSceneController<TestContext, OrderPresenter>> {
public:
    void RequestAssets() override {}
    // Sets the base's pointer directly. It takes the untyped base presenter, so a test can also
    // attach one of the wrong class.
    void Attach(Kestra::UI::BaseScenePresenter<>& presenter) { _scenePresenter = &presenter; }
    using BaseSceneController<>::RequestAsset;

protected:
    void OnEnter() override { Write("OnEnter"); }
    void AfterPresenterInitialization() override { Write("AfterPresenterInitialization"); }

private:
    // Reads IsEnter while the step runs, so a hook called before Enter has finished records
    // entered=no.
    void Write(const char* step) { journal.push_back(std::string(step) + " entered=" + (IsEnter() ? "yes" : "no")); }
};

class OtherContext : public Engine::ComponentOf<OtherContext, Kestra::SceneManagement::BaseContext> {};

struct Listener : Engine::Trackable {
    int heard = 0;
    void Hear() { ++heard; }
};

class BaseSceneControllerTest : public SceneFlowFixture {
protected:
    BaseSceneControllerTest() { controller.Attach(presenter); }

    void Enter() {
        controller.Initialize(context);
        controller.Enter();
    }

    // Members are built in this order: root has to exist before the two components are added to
    // it, and the constructor body attaches the presenter once both are there.
    TestContext& context = world().CreateObject("Context").AddComponent<TestContext>();
    Engine::GameObject& root = world().CreateObject("Scene");
    OrderScene& controller = root.AddComponent<OrderScene>();
    OrderPresenter& presenter = root.AddComponent<OrderPresenter>();
};

TEST_F(BaseSceneControllerTest, EnterInitializesThePresenterBetweenTheHooksAndOnlyThenCountsAsEntered) {
    journal.clear();
    Enter();
    EXPECT_THAT(journal, ElementsAre("OnEnter entered=no", "Presenter.Initialize entered=no",
                                     "AfterPresenterInitialization entered=no"));
    EXPECT_TRUE(controller.IsEnter());
    EXPECT_EQ(controller.ScenePresenter(), &presenter);
    EXPECT_EQ(controller.Context(), &context);
}

TEST_F(BaseSceneControllerTest, ExecuteDoesNothingAfterExit) {
    Enter();
    controller.Execute();
    controller.Exit(false);
    controller.Execute();
    // Only the Execute before Exit reaches the presenter, so two calls leave a count of 1.
    EXPECT_EQ(presenter.executes, 1);
    EXPECT_FALSE(controller.IsInitialized());
    EXPECT_FALSE(controller.IsEnter());
}

TEST_F(BaseSceneControllerTest, ExitDropsOrdinaryListenersEvenUnremovedOnesAndStopsEveryRoutine) {
    Listener ordinary, permanent;
    Messenger::AddListener("Ping", Callback<>(ordinary, &Listener::Hear));
    Messenger::AddListener("Ping", Callback<>(permanent, &Listener::Hear), true);
    auto forever = []() -> Engine::Routine {
        while (true) co_await Engine::WaitForNextFrame{};
    };
    // Started before Enter and without an owner, so its disappearance shows that Exit also stops
    // routines the scene did not start itself.
    host.Routines().Run(forever());
    Enter();
    controller.Exit(false);
    Messenger::Broadcast("Ping");
    EXPECT_EQ(ordinary.heard, 0);
    EXPECT_EQ(permanent.heard, 1);
    EXPECT_EQ(host.Routines().Count(), 0u);
}

TEST_F(BaseSceneControllerTest, AssetRequestWithoutPathOrIdIsAWarningAndRequestsNothing) {
    struct Case {
        const char* id;
        const char* path;
        const char* warning;
    };
    for (const Case& c :
         {Case{"hero", "", "Asset has null path hero"}, Case{"", "Heroes/Hero", "Asset has null id "}}) {
        // Starts each case with an empty log, so the warning found below comes from this pass.
        log.Clear();
        Enter();
        // The context is not initialized: a request reaching it would throw.
        EXPECT_NO_THROW(controller.RequestAsset<Engine::TextAsset>(c.id, c.path));
        EXPECT_TRUE(log.Contains(c.warning, LogLevel::Warning)) << c.warning;
    }
}

TEST_F(BaseSceneControllerTest, TypedAccessorsOfAnotherClassAreTypeErrors) {
    OtherContext& other = world().CreateObject("Other").AddComponent<OtherContext>();
    // Initialize accepts any BaseContext. The class matters only when the typed accessor casts to
    // TestContext, hence the bad_cast there and not here.
    controller.Initialize(other);
    EXPECT_THROW(controller.Context(), std::bad_cast);
    TestScenePresenter& wrong = root.AddComponent<TestScenePresenter>();
    controller.Attach(wrong);
    EXPECT_THROW(controller.ScenePresenter(), std::bad_cast);
}

}  // namespace
}  // namespace Testing
