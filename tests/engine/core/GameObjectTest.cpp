/*
 * Pins down how game objects and components live in a world: callback order, activation, lookup,
 * copying, destruction and moves between worlds. Recorder components append each callback to the
 * vector the global journal points at, and the fixture aims that pointer at its own list for the
 * length of a test. Tests clear the list between phases and compare it whole, so an extra callback
 * fails as surely as a missing one. Destroy takes effect at the end of a frame, which is why a
 * step comes before checks that something is gone.
 */
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Component;
using Engine::ComponentOf;
using Engine::GameObject;
using Engine::Vec3;
using Engine::Weak;

std::vector<std::string>* journal = nullptr;

// Writes every callback it receives into the journal, prefixed by its tag.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(std::string recorderTag = "r") : tag(std::move(recorderTag)) {}
    std::string tag;
    bool throwInUpdate = false;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEndOfFrame() override { Note("OnEndOfFrame"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Unfocus"); }

private:
    void Note(const std::string& what) {
        // Recorders may exist while no journal is set, so the pointer is checked on every call.
        if (journal) journal->push_back(tag + "." + what);
    }
};

// Holds a reference to another object of its tree.
class Link : public ComponentOf<Link> {
public:
    Weak<GameObject> target;
    int value = 0;
    // Swaps the target for its counterpart when the target belongs to the copied tree. A target
    // outside the tree is left as it is.
    void RemapReferences(const Engine::CloneMap& map) override { map.Remap(target); }
    // The result says whether the message was handled; SendMessage passes false on for a name that
    // no component takes.
    bool ReceiveMessage(std::string_view name) override {
        if (name != "Bump") return false;
        ++value;
        return true;
    }
};

class GameObjectTest : public Testing::EngineFixture {
protected:
    std::vector<std::string> calls;
    void SetUp() override { journal = &calls; }
    // The list is a member of this class and is destroyed before the base fixture. Callbacks that
    // run while the base is torn down would otherwise write into a dead vector.
    void TearDown() override { journal = nullptr; }
};

TEST_F(GameObjectTest, CallbacksArriveInEngineOrder) {
    GameObject& object = world().CreateObject("hero");
    object.AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object, while Start waits for the
    // next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();

    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.OnEndOfFrame"}));
    calls.clear();

    host.SetFocus(false);
    world().Destroy(object);
    // The focus change arrives at once, but Destroy has only marked the object so far.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Unfocus"}));
    calls.clear();
    Step();
    // A marked object still gets its whole last frame before OnDisable and OnDestroy. Start is
    // absent because it ran in the frame before.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnEndOfFrame", "r.OnDisable",
                                               "r.OnDestroy"}));
}

TEST_F(GameObjectTest, InactiveObjectsWaitForActivationToAwake) {
    GameObject& object = world().CreateObject("door");
    object.SetActive(false);
    object.AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(calls.empty());

    object.SetActive(true);
    Step();
    // No step follows, since OnDisable runs inside SetActive.
    object.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                               "r.OnEndOfFrame", "r.OnDisable"}));
}

TEST_F(GameObjectTest, ActivationFollowsTheHierarchy) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>("child");
    parent.SetActive(false);
    // The child keeps its own flag, so reactivating the parent is enough to enable it again.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(calls.back(), "child.OnDisable");
    parent.SetActive(true);
    EXPECT_EQ(calls.back(), "child.OnEnable");
}

TEST_F(GameObjectTest, DestructionIsDeferredToTheEndOfTheFrame) {
    GameObject& object = world().CreateObject("crate");
    GameObject& child = world().CreateObject("lid", &object.GetTransform());
    Weak<GameObject> weakObject(object), weakChild(child);

    world().Destroy(object);
    EXPECT_TRUE(weakObject);  // still there until the frame ends
    EXPECT_TRUE(object.IsPendingDestroy());
    Step();
    EXPECT_FALSE(weakObject);
    // The lid was never destroyed by name; it goes with its parent.
    EXPECT_FALSE(weakChild);
    EXPECT_TRUE(weakObject.Expired());
    EXPECT_TRUE(world().ActiveScene().RootObjects().empty());
}

TEST_F(GameObjectTest, ComponentsAreFoundOnChildrenAndParents) {
    GameObject& root = world().CreateObject("root");
    GameObject& hidden = world().CreateObject("hidden", &root.GetTransform());
    GameObject& leaf = world().CreateObject("leaf", &hidden.GetTransform());
    auto& link = leaf.AddComponent<Link>();
    // Hiding the middle object makes the leaf inactive in the hierarchy, so searches skip its link
    // unless they are passed true.
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Link>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Link>(true), &link);
    EXPECT_EQ(root.GetComponentsInChildren<Link>(true).size(), 1u);
    // The search upwards begins at the object itself, which is where this link sits.
    EXPECT_EQ(leaf.GetComponentInParent<Link>(true), &link);
    EXPECT_TRUE(world().FindAll<Link>().empty());
    EXPECT_EQ(world().FindAll<Link>(true).size(), 1u);
    // Paths are resolved by name and pass through inactive objects.
    EXPECT_EQ(root.GetTransform().Find("hidden/leaf"), &leaf.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("hidden/none"), nullptr);
}

TEST_F(GameObjectTest, CopiesAreDeepAndReferencesPointIntoTheCopy) {
    auto source = GameObject::CreateDetached("template");
    auto& button = world().CreateObject("outside");
    GameObject& inner = *source;  // the reference target inside the template
    auto& link = source->AddComponent<Link>();
    link.target = &inner;
    link.value = 7;
    auto& outsideLink = source->AddComponent<Link>();
    outsideLink.target = &button;
    source->GetTransform().SetLocalPosition({1, 2, 3});

    GameObject& copy = world().Instantiate(*source);
    auto links = copy.GetComponentsInChildren<Link>();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->value, 7);
    // The target was the template's root, so its counterpart is the root of the copy.
    EXPECT_EQ(links[0]->target.Get(), &copy);
    EXPECT_EQ(links[1]->target.Get(), &button);  // outside the tree: kept
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // A detached tree doesn't count as active, though its copy in the world does.
    EXPECT_FALSE(source->ActiveInHierarchy());
}

TEST_F(GameObjectTest, TemplatesNeverRunCallbacks) {
    auto source = GameObject::CreateDetached("template");
    source->AddComponent<Recorder>("tpl");
    Step();
    EXPECT_TRUE(calls.empty());
    GameObject& copy = world().Instantiate(*source);
    // The tag shows that fields were copied before the callbacks ran, and that they ran within
    // Instantiate.
    EXPECT_EQ(calls, (std::vector<std::string>{"tpl.Awake", "tpl.OnEnable"}));
    world().Destroy(copy);
    Step();
}

TEST_F(GameObjectTest, AThrowingCallbackIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    GameObject& object = world().CreateObject("faulty");
    object.AddComponent<Recorder>().throwInUpdate = true;
    world().CreateObject("healthy").AddComponent<Recorder>("ok");
    Step();
    EXPECT_TRUE(log.Contains("Update of faulty failed: boom", Engine::LogLevel::Error));
    // The healthy object was made after the faulty one, and it still reaches the last phase of the
    // same frame.
    EXPECT_EQ(calls.back(), "ok.OnEndOfFrame");
}

TEST_F(GameObjectTest, MessagesReachComponentsThatHaveTheHook) {
    GameObject& object = world().CreateObject("target");
    auto& link = object.AddComponent<Link>();
    EXPECT_TRUE(object.SendMessage("Bump"));
    EXPECT_FALSE(object.SendMessage("Missing"));
    EXPECT_EQ(link.value, 1);
}

TEST_F(GameObjectTest, DelayedCallsRunOnceAndSkipDestroyedTargets) {
    GameObject& a = world().CreateObject("a");
    GameObject& b = world().CreateObject("b");
    int ran = 0;
    a.AddComponent<Link>().Invoke([&] { ++ran; }, 0.5f);
    // Adds 10 rather than 1, so a call that wrongly ran for the destroyed object would show up as
    // 11.
    b.AddComponent<Link>().Invoke([&] { ran += 10; }, 0.5f);
    world().Destroy(b);
    StepSeconds(0.4);
    EXPECT_EQ(ran, 0);
    StepSeconds(0.2);
    EXPECT_EQ(ran, 1);
    // Well past another half second: a repeating call would have raised the count again.
    StepSeconds(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(GameObjectTest, SurvivorsOutliveSceneReplacement) {
    GameObject& keep = world().CreateObject("context");
    GameObject& drop = world().CreateObject("level");
    keep.SetSurvivesSceneLoads(true);
    Weak<GameObject> weakKeep(keep), weakDrop(drop);
    world().ReplaceActiveScene("next");
    EXPECT_TRUE(weakKeep);
    // Unlike Destroy, replacing the scene removes its objects without waiting for a step.
    EXPECT_FALSE(weakDrop);
    EXPECT_EQ(keep.GetScene(), &world().PersistentScene());
}

}  // namespace

namespace {

// Moves its object to the survivors' scene as soon as it wakes, as persistent singletons do.
class Emigrant : public Engine::ComponentOf<Emigrant> {
protected:
    // Takes the object out of its parent's child list while activation may still be walking that
    // list.
    void Awake() override { Owner().SetSurvivesSceneLoads(true); }
};

TEST_F(GameObjectTest, AChildLeavingDuringActivationDoesNotSkipItsSibling) {
    GameObject& parent = world().CreateObject("parent");
    // Deactivated first, so the children's components wait and wake during SetActive(true) below
    // rather than when they are added.
    parent.SetActive(false);
    world().CreateObject("leaves", &parent.GetTransform()).AddComponent<Emigrant>();
    world().CreateObject("stays", &parent.GetTransform()).AddComponent<Recorder>("stays");
    parent.SetActive(true);
    // "leaves" drops out of slot 0 as it wakes and "stays" moves into that slot. A walk by index
    // over the live list would go on to slot 1 and miss it.
    EXPECT_EQ(calls, (std::vector<std::string>{"stays.Awake", "stays.OnEnable"}));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1u);
}

// A subclass of a component class that has no every-frame code, adding some of its own.
class Ticker : public Link {
public:
    int ticks = 0;
    // Ticker derives from Link and has no ComponentOf base of its own, so it makes the copy
    // itself, with its full type and tick count.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Ticker>(*this); }

protected:
    void LateUpdate() override { ++ticks; }
};

class OnlyUpdates : public ComponentOf<OnlyUpdates> {
protected:
    void Update() override {}
};

class UpdatingBase : public Component {
protected:
    void Update() override {}
};

// Has no Update of its own; the phase must be found through the base class given as the second
// argument.
class UpdatesThroughItsBase : public ComponentOf<UpdatesThroughItsBase, UpdatingBase> {};

TEST_F(GameObjectTest, FramePhasesAreThoseAClassHasCodeFor) {
    EXPECT_EQ(Recorder().FramePhases(), Component::kEveryPhase);
    EXPECT_EQ(Link().FramePhases(), 0);
    EXPECT_EQ(OnlyUpdates().FramePhases(), Component::kUpdate);
    EXPECT_EQ(UpdatesThroughItsBase().FramePhases(), Component::kUpdate);
    // Ticker overrides just LateUpdate but reports every phase. Reporting Link's 0 instead would
    // leave its LateUpdate uncalled.
    EXPECT_EQ(Ticker().FramePhases(), Component::kEveryPhase);
    Ticker& ticker = world().CreateObject("ticker").AddComponent<Ticker>();
    Step(2);
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(GameObjectTest, FoundComponentsFollowAdditionsAndDestructionsInOrder) {
    Link& a = world().CreateObject("a").AddComponent<Link>();
    EXPECT_EQ(world().FindAll<Link>(), (std::vector<Link*>{&a}));
    GameObject& b = world().CreateObject("b");
    Link& linkB = b.AddComponent<Link>();
    Ticker& c = world().CreateObject("c").AddComponent<Ticker>();
    // A search by base class also finds the Ticker, and results keep the order in which components
    // were added.
    EXPECT_EQ(world().FindAll<Link>(), (std::vector<Link*>{&a, &linkB, &c}));
    EXPECT_EQ(world().FindAll<Ticker>(), (std::vector<Ticker*>{&c}));
    Engine::Destroy(b);
    Step();
    Link& d = world().CreateObject("d").AddComponent<Link>();
    // Removing b closes the gap without reordering, and d joins at the end.
    EXPECT_EQ(world().FindAll<Link>(), (std::vector<Link*>{&a, &c, &d}));
    Engine::Destroy(c);
    Step();
    EXPECT_TRUE(world().FindAll<Ticker>().empty());
    EXPECT_EQ(world().FindAll<Link>(), (std::vector<Link*>{&a, &d}));
}

}  // namespace

namespace {

// A template is built while a world runs, but lists nothing in it until a copy is placed in a scene;
// the copies run in tree order, and the template may outlive the world it was copied into.
TEST_F(GameObjectTest, ADetachedTreeTouchesNoWorldUntilItIsPlacedInAScene) {
    // The version serves as a witness: if building or copying the template listed anything in this
    // world, the number would move.
    uint64_t before = world().ComponentsVersion();
    auto source = GameObject::CreateDetached("template");
    Recorder& own = source->AddComponent<Recorder>("root");
    source->AddChild("child").AddComponent<Recorder>("child");
    EXPECT_EQ(world().ComponentsVersion(), before);
    EXPECT_EQ(own.GetWorld(), nullptr);

    auto other = std::make_unique<Engine::World>();
    GameObject& copy = other->Instantiate(*source);
    EXPECT_EQ(copy.GetComponent<Recorder>()->GetWorld(), other.get());
    EXPECT_EQ(own.GetWorld(), nullptr);
    EXPECT_EQ(world().ComponentsVersion(), before);
    EXPECT_EQ(other->FindAll<Recorder>().size(), 2u);
    // Each component is woken and enabled before the next one, parent before child.
    EXPECT_EQ(calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    calls.clear();
    // Called by hand because the fixture's Step does not run this second world.
    other->RunStartAndUpdate();
    // Both Starts come before the first Update, so an Update can count on its neighbours having
    // started.
    EXPECT_EQ(calls, (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update"}));

    // The copies' world goes first, then the template. The last step checks that the fixture's
    // world still runs afterwards.
    other.reset();
    source.reset();
    Step();
}

// An object moved under a parent of another world is listed, woken and updated by that world only.
TEST_F(GameObjectTest, AnObjectMovedToAnotherWorldIsListedThereOnly) {
    GameObject& traveller = world().CreateObject("traveller");
    traveller.AddComponent<Recorder>("t");
    Step();
    auto other = std::make_unique<Engine::World>();
    GameObject& home = other->CreateObject("home");
    // Drops the callbacks of waking and of the first frame, leaving room only for those caused by
    // the move.
    calls.clear();

    traveller.GetTransform().SetParent(&home.GetTransform());
    EXPECT_EQ(traveller.GetWorld(), other.get());
    EXPECT_TRUE(world().FindAll<Recorder>(true).empty());
    ASSERT_EQ(other->FindAll<Recorder>().size(), 1u);
    Step();
    EXPECT_TRUE(calls.empty());
    other->RunStartAndUpdate();
    // Awake, OnEnable and Start are not repeated: the component carries its state over and simply
    // goes on updating.
    EXPECT_EQ(calls, (std::vector<std::string>{"t.Update"}));
}

}  // namespace
