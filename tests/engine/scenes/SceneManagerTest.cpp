/*
 * Loads small scene files through the scene manager and checks what the world holds from one frame
 * to the next. LoadSceneAsync returns an operation at once, and the old scene stays in place until
 * a Step() lets the load activate. Probe components named in the scene files write their waking
 * and starting into a shared list, where tests also note the load notification, so the order of
 * all three can be compared. Loads that fail must leave the old scene as it was.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Testing {
namespace {

using Engine::GameObject;
using Engine::SceneLoadOperation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Shared by the whole file because the loader creates the probes, so a test cannot hand them a
// list of its own.
std::vector<std::string> events;

// Writes its object's lifecycle into `events`.
struct Probe : Engine::ComponentOf<Probe> {
    // Filled from the scene file through the "other" reference registered in the fixture's
    // constructor.
    Engine::Weak<GameObject> other;
    void Awake() override { events.push_back("Awake " + Owner().Name()); }
    void Start() override { events.push_back("Start " + Owner().Name()); }
};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* object : objects) names.push_back(object->Name());
    return names;
}

class SceneManagerTest : public EngineFixture {
protected:
    SceneManagerTest() {
        // A scene file can name a component only once its type is registered, so this has to come
        // before the first load.
        Engine::ComponentType<Probe>("Probe").Ref("other", &Probe::other);
        // The list outlives each test, so entries of an earlier one are dropped here.
        events.clear();
        // Stands for the scene a load replaces: finding "Old" among the roots later means no load
        // has activated.
        world().CreateObject("Old");
    }

    std::vector<std::string> ActiveRoots() { return Names(world().ActiveScene().RootObjects()); }

    // Declared before the manager, which is constructed from it and destroyed before it.
    Engine::AssetCatalog catalog{{.root = "tests/fixtures/scenes/engine"}};
    Engine::SceneManager scenes{catalog};
};

TEST_F(SceneManagerTest, LoadReplacesTheActiveSceneWithTheFilesRootsInOrder) {
    std::shared_ptr<SceneLoadOperation> load = scenes.LoadSceneAsync("Alpha");
    ASSERT_NE(load, nullptr);
    // Asking for a load changes nothing yet; the swap happens within the next frame.
    EXPECT_FALSE(load->IsDone());
    EXPECT_THAT(ActiveRoots(), ElementsAre("Old"));
    Step();
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(load->Progress(), 1);
    EXPECT_EQ(world().ActiveScene().Name(), "Alpha");
    EXPECT_THAT(ActiveRoots(), ElementsAre("First", "Second", "Third"));
    // A reference from one root into another points at the live object, not at the file's copy.
    GameObject& first = *world().ActiveScene().RootObjects()[0];
    GameObject* child = first.GetComponent<Probe>()->other.Get();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetScene(), &world().ActiveScene());
    // An inactive root is still listed among the scene's roots.
    EXPECT_FALSE(world().ActiveScene().RootObjects()[2]->ActiveSelf());
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNineTenthsUntilAllowed) {
    std::shared_ptr<SceneLoadOperation> load = scenes.LoadSceneAsync("Alpha");
    load->SetAllowSceneActivation(false);
    // A load that is allowed to activate finishes in one step, so after five only the hold can be
    // keeping it back. The empty event list shows that no new object has woken meanwhile.
    Step(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_THAT(ActiveRoots(), ElementsAre("Old"));
    EXPECT_TRUE(events.empty());
    load->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_THAT(ActiveRoots(), ElementsAre("First", "Second", "Third"));
}

TEST_F(SceneManagerTest, NotificationComesBetweenTheNewObjectsWakingAndStarting) {
    int64_t loadedFrame = -1;
    // The subscription must be kept in a variable, since dropping it ends the notifications.
    Engine::SceneLoadedSubscription subscription = scenes.OnSceneLoaded([&](Engine::Scene& scene) {
        events.push_back("loaded " + scene.Name());
        loadedFrame = Engine::Time::FrameCount();
    });
    auto load = scenes.LoadSceneAsync("Alpha");
    Step();
    EXPECT_THAT(events, ElementsAre("Awake First", "Awake Child", "loaded Alpha", "Start First", "Start Child"));
    // The frame count has not moved since the notification, so it came within the step that
    // activated the scene.
    EXPECT_EQ(loadedFrame, Engine::Time::FrameCount());
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveAreKeptAndTheRestDestroyed) {
    // Weak references turn empty when their object is destroyed, which lets the test ask about
    // objects that may be gone.
    Engine::Weak<GameObject> old = world().ActiveScene().RootObjects()[0];
    Engine::Weak<GameObject> kept = &world().CreateObject("Kept");
    kept->SetSurvivesSceneLoads(true);
    auto load = scenes.LoadSceneAsync("Beta");
    Step();
    EXPECT_FALSE(old);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->ActiveInHierarchy());
    // The kept object is alive and active, yet not among the new scene's roots.
    EXPECT_THAT(ActiveRoots(), ElementsAre("Only"));
}

TEST_F(SceneManagerTest, UnknownSceneIsALoggedErrorAndTheSceneStays) {
    // An unknown name gives no operation at all, unlike a file that fails to read, whose operation
    // ends as failed.
    EXPECT_EQ(scenes.LoadSceneAsync("Nowhere"), nullptr);
    Step();
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' cannot be loaded", Engine::LogLevel::Error));
    EXPECT_THAT(ActiveRoots(), ElementsAre("Old"));
}

TEST_F(SceneManagerTest, SceneFileThatDoesNotReadFailsItsLoadAndTheSceneStays) {
    int notified = 0;
    auto subscription = scenes.OnSceneLoaded([&](Engine::Scene&) { ++notified; });
    auto load = scenes.LoadSceneAsync("Broken");
    Step(2);
    ASSERT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    // The error has to name both the file and the component type it could not resolve.
    EXPECT_THAT(load->Error(), HasSubstr("Broken.json"));
    EXPECT_THAT(load->Error(), HasSubstr("NoSuchComponent"));
    EXPECT_TRUE(log.Contains("Scene 'Broken' cannot be loaded", Engine::LogLevel::Error));
    EXPECT_THAT(ActiveRoots(), ElementsAre("Old"));
    EXPECT_EQ(notified, 0);
}

TEST_F(SceneManagerTest, LoadsActivateInTheOrderAskedFor) {
    auto alpha = scenes.LoadSceneAsync("Alpha");
    alpha->SetAllowSceneActivation(false);
    auto beta = scenes.LoadSceneAsync("Beta");
    Step(3);
    // The second load is free to activate but waits behind the held first one. Once that is
    // released, a single step completes both in turn, which leaves Beta as the active scene.
    EXPECT_FALSE(beta->IsDone());
    alpha->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(alpha->IsDone());
    EXPECT_TRUE(beta->IsDone());
    EXPECT_EQ(world().ActiveScene().Name(), "Beta");
}

TEST_F(SceneManagerTest, DroppedSubscriptionHearsNothing) {
    int notified = 0;
    auto subscription = scenes.OnSceneLoaded([&](Engine::Scene&) { ++notified; });
    subscription.Reset();
    auto load = scenes.LoadSceneAsync("Beta");
    Step();
    EXPECT_EQ(notified, 0);
}

TEST_F(SceneManagerTest, SceneFileIsUnloadedOnceActiveAndUnloadEndsNextFrame) {
    auto load = scenes.LoadSceneAsync("Beta");
    Step();
    // The scene file's asset is no longer needed once its objects live in the world.
    EXPECT_FALSE(catalog.IsLoaded("Beta"));
    std::shared_ptr<Engine::AsyncOperation> unload = scenes.UnloadUnusedAssets();
    EXPECT_FALSE(unload->IsDone());
    Step();
    EXPECT_TRUE(unload->IsDone());
}

}  // namespace
}  // namespace Testing
