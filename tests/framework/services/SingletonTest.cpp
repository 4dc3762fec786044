/*
 * Checks several ways to get a single instance of a class: scene components, persistent
 * components, a plain lookup and an ordinary object made on first use, plus the type check behind
 * the recurring template pattern. Adding a component to a world object wakes it, and the first one
 * woken becomes what Instance() returns. Once that one is destroyed, Instance() searches the
 * scene, and some classes can create an object when none is found. This bookkeeping belongs to the
 * class and not to an object, so state set by one test can reach the next. Destroy needs a Step
 * before its effect can be checked.
 */
#include "framework/services/PersistentSingleton.h"
#include "framework/services/Singleton.h"
#include "framework/services/SingletonComponent.h"

#include "tests/common/EngineFixture.h"

#include <string_view>

namespace Kestra::Util {
namespace {

using Engine::GameObject;
using Engine::LogLevel;

// Counts the "AwakeSingleton" hooks its object receives.
template <class Base>
struct HookCounting : Base {
    // Lives on the object, so it shows which of several instances got the hook, not just that it
    // was sent.
    int hooks = 0;
    bool ReceiveMessage(std::string_view name) override {
        if (name != "AwakeSingleton") return false;
        ++hooks;
        return true;
    }
};

struct Manager : HookCounting<SingletonComponent<Manager>> {};
struct AutoManager : HookCounting<SingletonComponent<AutoManager>> {};
// Opts out by answering false, so two of them raise no duplicate message and Instance() stays
// null.
struct Bystander : SingletonComponent<Bystander> {
    bool isSingletonObject() const override { return false; }
};
struct Searched : SingletonComponent<Searched> {};
struct SearchedDerived : Searched {
    // The base is parameterised on Searched, so the copy is spelled out here to keep the derived
    // class.
    std::unique_ptr<Engine::Component> Clone() const override { return std::make_unique<SearchedDerived>(*this); }
};

// Stands in for the state-machine component base.
template <class Derived>
struct MachineBase : Engine::ComponentOf<Derived> {};
// Differs from Manager in that Instance() itself logs an error when nothing is found.
struct Brain : SingletonMachineBehaviour<Brain, MachineBase<Brain>> {};

using SingletonComponentTest = Testing::EngineFixture;

TEST_F(SingletonComponentTest, TheWokenComponentIsTheInstanceAndGetsTheHookOnce) {
    EXPECT_FALSE(Manager::DoesInstanceExist());
    auto& manager = world().CreateObject("m").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &manager);
    EXPECT_TRUE(Manager::DoesInstanceExist());
    EXPECT_EQ(manager.hooks, 1);
}

TEST_F(SingletonComponentTest, ADuplicateIsLoggedAndTheFirstStaysUntilDestroyed) {
    auto& first = world().CreateObject("first").AddComponent<Manager>();
    auto& second = world().CreateObject("second").AddComponent<Manager>();
    EXPECT_TRUE(log.Contains("More than one instance of SingletonComponent Manager", LogLevel::Line));
    EXPECT_EQ(Manager::Instance(), &first);
    // The duplicate is logged but left in place, and it gets no hook because it did not become the
    // instance.
    EXPECT_EQ(second.hooks, 0);

    // The first instance stays valid until the Step below carries out the destruction.
    Engine::Destroy(first.Owner());
    Step();
    // The second is still counted: it is found again, and the hook is not sent a second time.
    EXPECT_EQ(Manager::Instance(), &second);
    EXPECT_EQ(second.hooks, 0);

    Engine::Destroy(second.Owner());
    Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    // With the count back at 0, the next one is a first again.
    auto& third = world().CreateObject("third").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &third);
    EXPECT_EQ(third.hooks, 1);
}

TEST_F(SingletonComponentTest, AComponentThatIsNoSingletonObjectIsNeitherCountedNorFound) {
    world().CreateObject("a").AddComponent<Bystander>();
    world().CreateObject("b").AddComponent<Bystander>();
    EXPECT_FALSE(log.Contains("More than one instance"));
    EXPECT_EQ(Bystander::Instance(), nullptr);
}

TEST_F(SingletonComponentTest, AMissingInstanceIsLoggedOnlyWhereAsked) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Instance() returns null silently for this class; ActivateSingletonInstance is the call that
    // reports the absence.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(Manager::ActivateSingletonInstance(), nullptr);
    EXPECT_TRUE(log.Contains("No singleton component Manager found in the scene.", LogLevel::Error));

    log.Clear();
    EXPECT_EQ(Brain::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("No singleton component Brain found in the scene.", LogLevel::Error));
    auto& brain = world().CreateObject("brain").AddComponent<Brain>();
    EXPECT_EQ(Brain::Instance(), &brain);
}

TEST_F(SingletonComponentTest, AnInstanceIsCreatedFromTheAutoCreateTemplate) {
    auto prefab = GameObject::CreateDetached("Managers");
    prefab->AddComponent<AutoManager>();
    AutoManager::SetSingletonAutoCreate(*prefab);

    // Asking whether an instance exists must not create one. The search that follows gives 0
    // because the detached template is not part of the world.
    EXPECT_FALSE(AutoManager::DoesInstanceExist());
    EXPECT_EQ(world().FindAll<AutoManager>().size(), 0u);
    AutoManager* made = AutoManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner().Name(), "Managers");
    EXPECT_TRUE(made->Owner().InScene());
    // A second call finds the object made by the first instead of copying the template again, so
    // the hook count stays at 1.
    EXPECT_EQ(AutoManager::Instance(), made);
    EXPECT_EQ(made->hooks, 1);
}

TEST_F(SingletonComponentTest, ATemplateWithoutTheComponentIsLogged) {
    auto prefab = GameObject::CreateDetached("Empty");
    // The template is accepted here although it lacks the component; the error appears when
    // Instance() needs it.
    Searched::SetSingletonAutoCreate(*prefab);
    EXPECT_EQ(Searched::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Auto created object does not have component Searched", LogLevel::Error));
}

TEST_F(SingletonComponentTest, NothingIsAutoCreatedOnceTheApplicationQuits) {
    auto prefab = GameObject::CreateDetached("Managers");
    prefab->AddComponent<AutoManager>();
    AutoManager::SetSingletonAutoCreate(*prefab);
    // The template is valid and set, so quitting is what keeps Instance() from making a copy.
    host.Quit();
    EXPECT_EQ(AutoManager::Instance(), nullptr);
    EXPECT_EQ(world().FindAll<AutoManager>().size(), 0u);
}

TEST_F(SingletonComponentTest, TheSearchedTypeCanBeADerivedClass) {
    auto& first = world().CreateObject("first").AddComponent<Searched>();
    world().CreateObject("second").AddComponent<Searched>();
    auto& derived = world().CreateObject("derived").AddComponent<SearchedDerived>();
    // Removing the first instance forces a search among "second" and "derived", which is where the
    // chosen type matters.
    Engine::Destroy(first.Owner());
    Step();
    // A search for Searched would take "second".
    Searched::SetSingletonType<SearchedDerived>();
    EXPECT_EQ(Searched::Instance(), &derived);
    // The search type is stored for the class and would outlast this test, so the default is put
    // back.
    Searched::SetSingletonType<Searched>();
}

struct Fader : PersistentSingleton<Fader> {};
struct AutoFader : AutoPersistentSingleton<AutoFader> {};

using PersistentSingletonTest = Testing::EngineFixture;

TEST_F(PersistentSingletonTest, TheFirstSurvivesSceneLoadsAndALaterOneRemovesItsObject) {
    auto& fader = world().CreateObject("fader").AddComponent<Fader>();
    EXPECT_TRUE(fader.Owner().SurvivesSceneLoads());
    world().ReplaceActiveScene("next");
    EXPECT_EQ(Fader::Instance(), &fader);

    GameObject& duplicate = world().CreateObject("duplicate");
    Engine::Weak<GameObject> weakDuplicate = &duplicate;
    // Waking the duplicate removes its whole object, not just the component. The object is
    // inactive at once but still exists until Step, so the reference may be used for the next two
    // checks and the weak handle afterwards.
    duplicate.AddComponent<Fader>();
    EXPECT_FALSE(duplicate.ActiveInHierarchy());
    EXPECT_FALSE(duplicate.SurvivesSceneLoads());
    EXPECT_EQ(Fader::Instance(), &fader);
    Step();
    EXPECT_FALSE(weakDuplicate);
    EXPECT_EQ(Fader::Instance(), &fader);
}

TEST_F(PersistentSingletonTest, AnAutoInstanceIsMadeOnceOnItsOwnObject) {
    AutoFader* fader = AutoFader::Instance();
    ASSERT_NE(fader, nullptr);
    // No template was set: the object is made from nothing and named after the class.
    EXPECT_EQ(fader->Owner().Name(), "AutoFader");
    EXPECT_TRUE(fader->Owner().SurvivesSceneLoads());
    EXPECT_EQ(AutoFader::Instance(), fader);
    EXPECT_EQ(world().FindAll<AutoFader>().size(), 1u);

    // Quitting comes first, because Instance() would otherwise make a replacement for the
    // destroyed fader.
    host.Quit();
    Engine::Destroy(fader->Owner());
    Step();
    EXPECT_EQ(AutoFader::Instance(), nullptr);
}

struct Board : LookupSingleton<Board> {};

TEST_F(PersistentSingletonTest, ALookupSingletonIsTheFirstLiveOne) {
    EXPECT_EQ(Board::Instance(), nullptr);
    auto& first = world().CreateObject("first").AddComponent<Board>();
    auto& second = world().CreateObject("second").AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &first);
    // Unlike the counted components, two boards at once are no error: nothing is logged, and the
    // second takes over when the first is gone.
    EXPECT_TRUE(log.Entries().empty());
    Engine::Destroy(first.Owner());
    Step();
    EXPECT_EQ(Board::Instance(), &second);
}

struct Counter : Singleton<Counter> {
    static inline int constructed = 0;
    Counter() { ++constructed; }
};

TEST(SingletonTest, APlainSingletonIsMadeOnceOnFirstUse) {
    Counter& counter = Counter::Instance();
    EXPECT_EQ(&Counter::Instance(), &counter);
    // The count is static and lasts for the whole process; 1 holds because both Instance() calls
    // above share one construction.
    EXPECT_EQ(Counter::constructed, 1);
}

struct Shape {
    // The virtual destructor makes the class polymorphic, so the real class can be determined
    // through a Shape reference.
    virtual ~Shape() = default;
};
struct Circle : Shape {};
struct Square : Shape {};

TEST(CRTPCheckerTest, AnInstanceOfAnotherClassThrows) {
    Circle circle;
    const Shape& shape = circle;
    EXPECT_NO_THROW(CRTPChecker::Check<Circle>(shape));
    try {
        // The static type is Shape, so the check has to look at the object itself. The message
        // names the real class, Circle, before the requested one, Square.
        CRTPChecker::Check<Square>(shape);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Type Circle must recur itself but recurred Square");
    }
}

}  // namespace
}  // namespace Kestra::Util
