/*
 * Checks the order in which a machine calls its states. The recording states append to one global
 * journal, and the tests compare it after a tick. ChangeState just notes a request; the next tick
 * exits the old state, enters the new one and executes it. The fixture adds the states before the
 * machine and names the starting state before InitializeStateMachine. Further tests cover lookups,
 * reset, removal and a machine that is itself a state of another.
 */
#include "framework/states/MachineBehaviour.h"
#include "framework/states/State.h"
#include "framework/states/StateTypes.h"

#include "tests/common/EngineFixture.h"

#include <string>
#include <vector>

namespace Kestra::StateMachine {
namespace {

using Engine::ComponentOf;
using Engine::GameObject;
using Engine::LogLevel;

// Every state writes what happens to it into one shared journal, as "Name.Call".
std::vector<std::string> journal;

// The second parameter allows one recording state to derive from another, as Sprint does from
// Walk, while Self stays the class of the component.
template <class Self, class Base = State>
struct Recording : ComponentOf<Self, Base> {
    std::string label;
    // Optional callbacks, run after the journal entry is written, so that a test can request a
    // change in the middle of a transition.
    std::function<void()> onEnter, onExit;
    void Enter() override {
        journal.push_back(label + ".Enter");
        if (onEnter) onEnter();
    }
    void Execute() override { journal.push_back(label + ".Execute"); }
    void Exit() override {
        journal.push_back(label + ".Exit");
        if (onExit) onExit();
    }
    void Reset() override { journal.push_back(label + ".Reset"); }
};
struct Idle : Recording<Idle> {
    Idle() { label = "Idle"; }
};
struct Walk : Recording<Walk> {
    Walk() { label = "Walk"; }
};
struct Sprint : Recording<Sprint, Walk> {
    // Walk's constructor runs first and sets "Walk"; this assignment replaces it, so the inherited
    // calls are recorded as Sprint.
    Sprint() { label = "Sprint"; }
};
// Deliberately absent from the fixture's object, to serve as the missing state.
struct Unused : ComponentOf<Unused, State> {};
struct Hero : ComponentOf<Hero, MachineBehaviour> {};

class StateMachineTest : public Testing::EngineFixture {
protected:
    StateMachineTest() {
        // The journal is global and would still hold entries from the preceding test.
        journal.clear();
        GameObject& object = world().CreateObject("Hero");
        idle = &object.AddComponent<Idle>();
        walk = &object.AddComponent<Walk>();
        sprint = &object.AddComponent<Sprint>();
        hero = &object.AddComponent<Hero>();
        hero->SetStartingState(typeid(Idle));
        hero->InitializeStateMachine();
    }
    std::vector<std::string> TickJournal() {
        // Clearing first limits the result to this one Step; a copy is returned, so later ticks do
        // not alter it.
        journal.clear();
        Step();
        return journal;
    }
    Idle* idle;
    Walk* walk;
    Sprint* sprint;
    Hero* hero;
};

using Calls = std::vector<std::string>;

TEST_F(StateMachineTest, FirstTickEntersAndExecutesTheInitialStateOnce) {
    // Initialization alone enters nothing: Enter is recorded in the first tick, right before
    // Execute.
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Enter", "Idle.Execute"}));
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Execute"}));
    EXPECT_TRUE(hero->IsInDefaultState());
    EXPECT_TRUE(idle->IsActive());
}

TEST_F(StateMachineTest, ChangesHappenAtTheNextTickAndTheLastRequestWins) {
    Step();
    hero->ChangeState<Walk>();
    hero->ChangeState<Sprint>();
    EXPECT_TRUE(hero->IsCurrentState<Idle>(false));
    // Walk is missing from the journal because the request for Sprint replaced it before the tick;
    // it was neither entered nor exited.
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Exit", "Sprint.Enter", "Sprint.Execute"}));
    EXPECT_EQ(hero->PreviousState(), idle);
    EXPECT_TRUE(hero->IsPreviousState<Idle>(false));
    EXPECT_FALSE(walk->IsActive());
}

TEST_F(StateMachineTest, RequestsMadeWhileEnteringOrExitingWaitForTheFollowingTick) {
    Step();
    idle->onExit = [&] { hero->ChangeState<Sprint>(); };
    walk->onEnter = [&] { hero->ChangeState<Idle>(); };
    hero->ChangeState<Walk>();
    // Walk's own request (Idle) replaced Idle's request (Sprint) made while exiting; both waited.
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Exit", "Walk.Enter", "Walk.Execute"}));
    idle->onExit = nullptr;
    // The pending request for Idle is carried out now. Walk is not entered again, so its callback
    // makes no new request and the machine settles in Idle.
    EXPECT_EQ(TickJournal(), (Calls{"Walk.Exit", "Idle.Enter", "Idle.Execute"}));
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Execute"}));
}

TEST_F(StateMachineTest, CurrentStateMatchesBaseClassesOnlyWhenAllowed) {
    hero->ChangeState<Sprint>();
    Step();
    EXPECT_TRUE(hero->IsCurrentState<Walk>(true));
    EXPECT_FALSE(hero->IsCurrentState<Walk>(false));
    EXPECT_TRUE(hero->IsCurrentState<Sprint>(false));
    // Sprint derives from Walk, so the typed access succeeds and refers to the same object; for
    // the unrelated Idle it throws.
    EXPECT_EQ(&hero->CurrentState<Walk>(), sprint);
    EXPECT_THROW(hero->CurrentState<Idle>(), std::bad_cast);
}

TEST_F(StateMachineTest, ResetReturnsToTheInitialStateWithoutExitingTheCurrentOne) {
    hero->ChangeState<Walk>();
    Step();
    journal.clear();
    hero->Reset();
    // The states are reset in the order they were added. Walk was current, but "Walk.Exit" appears
    // neither here nor in the following tick.
    EXPECT_EQ(journal, (Calls{"Idle.Reset", "Walk.Reset", "Sprint.Reset"}));
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Enter", "Idle.Execute"}));
}

TEST_F(StateMachineTest, EmptyStateIsReachableAfterEveryStateIsRemoved) {
    Step();
    hero->RemoveAllStates();
    // The empty state is not in the list of states, so this is false although the machine can
    // still change to it.
    EXPECT_FALSE(hero->HasState<EmptyState>());
    hero->ChangeToEmptyState();
    // The removed Idle is still the current state until this tick, and it gets its Exit then.
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Exit"}));
    EXPECT_TRUE(hero->IsInEmptyState());
    EXPECT_FALSE(idle->IsActive());
}

TEST_F(StateMachineTest, MissingStatesAreLoggedByTheNameLookupsAndRaisedByTheKeyedOnes) {
    Step();
    hero->ChangeState<Unused>();
    EXPECT_TRUE(log.Contains("Missing state Unused on machine Hero", LogLevel::Error));
    // The failed request leaves nothing pending, so the machine carries on in Idle.
    EXPECT_EQ(TickJournal(), (Calls{"Idle.Execute"}));

    EXPECT_EQ(hero->GetState<Unused>(), nullptr);
    EXPECT_TRUE(log.Contains("Missing State: Unused", LogLevel::Error));
    // The lookup by type index throws where the templated one logs and returns null, so callers of
    // the two need different handling.
    EXPECT_THROW(hero->GetState(typeid(Unused)), std::out_of_range);
    EXPECT_THROW(hero->SetInitialState<Unused>(), std::out_of_range);
    EXPECT_EQ(hero->GetState<Walk>(), walk);
}

TEST_F(StateMachineTest, AddStateByClassTakesTheComponentOrAddsARegisteredOne) {
    // The object has no such component yet, so AddState must be able to create one from the
    // registry.
    StateTypes::Register<Unused>("Unused");
    EXPECT_TRUE(hero->AddState(typeid(Unused)));
    // The state is already there; adding it again is answered with false and not with an
    // exception.
    EXPECT_FALSE(hero->AddState(typeid(Unused)));
    Unused* added = hero->Owner().GetComponent<Unused>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Machine(), hero);
    // A class that cannot serve as a state is a caller's mistake and raises, unlike a duplicate.
    EXPECT_THROW(hero->AddState(typeid(Hero)), std::invalid_argument);
}

TEST_F(StateMachineTest, ADestroyedCurrentStateIsReportedAtExecute) {
    hero->ChangeState<Walk>();
    Step();
    world().Destroy(*walk);
    Step();  // destruction is deferred to the end of the frame
    // Tick is called directly so that the exception reaches this check. The destroyed Walk is
    // still recorded as current, which the machine detects when it is about to execute it.
    EXPECT_THROW(hero->Tick(), std::logic_error);
}

TEST_F(StateMachineTest, GetMachineNamesTheMachineWhenTheClassIsWrong) {
    struct Nested : ComponentOf<Nested, MachineState> {};
    EXPECT_EQ(idle->GetMachine<Hero>(), hero);
    try {
        idle->GetMachine<Nested>();
        // Reached when no exception came; it fails the test, which would otherwise pass without
        // checking the message.
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Hero.GetMachine() cannot return the type you requested!\tYour "
                                                 "machine is derived from MachineBehaviour not MachineState!"),
                  std::string::npos);
    }
}

// A nested machine on a child object runs its own states on its own tick, not its parent's.
struct Patrol : ComponentOf<Patrol, MachineState> {};
TEST_F(StateMachineTest, ANestedMachineTicksItsOwnStates) {
    GameObject& parent = world().CreateObject("Guard");
    GameObject& child = world().CreateObject("Patrol", &parent.GetTransform());
    auto& walkState = child.AddComponent<Walk>();
    auto& patrol = child.AddComponent<Patrol>();
    patrol.SetStartingState(typeid(Walk));
    auto& guard = parent.AddComponent<Hero>();
    // The nested machine sits on a child object, so it is handed over explicitly as a state of the
    // guard.
    guard.AddState(patrol);
    guard.SetInitialState<Patrol>();
    guard.InitializeStateMachine();  // initializes the nested machine too
    // The fixture's hero ticks in the same world and writes to the same journal; emptying it
    // leaves the child's Walk as the one source of entries.
    hero->RemoveAllStates();
    hero->ChangeToEmptyState();
    // This tick contains the Enter calls and the hero's last Exit; clearing afterwards leaves the
    // steady state to be checked.
    Step();
    journal.clear();
    Step();
    // A single entry also shows that the nested machine is not ticked twice, once by itself and
    // once by its parent.
    EXPECT_EQ(journal, (Calls{"Walk.Execute"}));
    EXPECT_TRUE(patrol.IsActive());
    EXPECT_TRUE(guard.IsCurrentState<Patrol>(false));
    EXPECT_EQ(patrol.GetMachine<Hero>(), &guard);
    EXPECT_EQ(walkState.Machine(), &patrol);
}

}  // namespace
}  // namespace Kestra::StateMachine
