/*
 * Checks Messenger, a static registry that maps an event name to a list of callbacks of one
 * signature. Tests add listeners, broadcast by name and read the order of calls from a journal
 * shared by the receivers. Listeners live in two tables: the ordinary one, which any Cleanup
 * empties, and the permanent one, which is called after it and is emptied only by Cleanup(true). A
 * wrong signature throws from AddListener and Broadcast but is merely logged by RemoveListener.
 */
#include "framework/services/Messenger.h"

#include "tests/common/EngineFixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace Kestra::EventSystem {
namespace {

// Event names for the tests; the game's own names live with its data, not with the messenger.
namespace EventKey {
// The text differs from the constant's name, so expected log lines below say lvcom and not
// LevelComplete.
constexpr std::string_view LevelComplete = "lvcom";
constexpr std::string_view LevelStart = "LevelStart";
constexpr std::string_view StopPlaying = "stopplaying";
}  // namespace EventKey

using Engine::LogLevel;

// Writes every call it receives into a shared journal, so tests can check order across receivers.
struct Recorder : Engine::Trackable {
    // The name is the recorder's own, but the journal is only referenced and has to outlive the
    // recorder.
    Recorder(std::string recorderName, std::vector<std::string>& sharedJournal)
        : name(std::move(recorderName)), journal(sharedJournal) {}

    void OnEvent() { journal.push_back(name); }
    void OnOther() { journal.push_back(name + ".other"); }
    void OnInt(int value) { journal.push_back(name + ":" + std::to_string(value)); }
    // std::to_string writes six decimals, so 1.5 would be journaled by recorder a as "a:1.500000".
    void OnFloat(float value) { journal.push_back(name + ":" + std::to_string(value)); }

    std::string name;
    std::vector<std::string>& journal;
};

class MessengerTest : public Testing::EngineFixture {
protected:
    // Messenger's tables are static and shared by the whole process, so listeners left by other
    // tests have to go first.
    MessengerTest() { Messenger::Cleanup(true); }
    // The destructor body runs before the members are destroyed, so no table refers to a or b once
    // they are gone.
    ~MessengerTest() override { Messenger::Cleanup(true); }

    // Declared before a and b, which bind to it: members are built in this order and destroyed in
    // reverse.
    std::vector<std::string> journal;
    Recorder a{"a", journal};
    Recorder b{"b", journal};
};

TEST_F(MessengerTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_NO_THROW(Messenger::Broadcast(EventKey::LevelComplete));
    EXPECT_NO_THROW(Messenger::Broadcast<int>(EventKey::LevelStart, 3));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MessengerTest, ListenersRunInOrderAndAFreshCallbackRemovesOnlyItsOwn) {
    // Callbacks are made on the spot and not kept. A removal matches by receiver and method, so an
    // equal callback built later finds this entry.
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnOther));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a.other"}));

    journal.clear();
    // The entry for a with OnOther stays, since the same receiver with another method is a
    // different listener.
    Messenger::RemoveListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a.other"}));
}

TEST_F(MessengerTest, TheSameListenerTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    // The list is a, b, a at this point. Removing the first a would leave b, a, so the expected
    // order a, b shows which one went.
    Messenger::RemoveListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    // The last occurrence went.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

// The first listener fixes the signature of a name. The broadcast at the end proves that the int
// listener is still there and that the rejected one was not added.
TEST_F(MessengerTest, AListenerOfAnotherSignatureThrowsAndLeavesTheListUnchanged) {
    Messenger::AddListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt));
    try {
        Messenger::AddListener(EventKey::LevelStart, Callback(b, &Recorder::OnFloat));
        FAIL() << "expected ListenerException";
    } catch (const ListenerException& e) {
        EXPECT_STREQ(e.what(),
                     "Attempting to add listener with inconsistent signature for event type LevelStart. Current "
                     "listeners have type Kestra::EventSystem::Callback<int> and listener being added has type "
                     "Kestra::EventSystem::Callback<float>");
    }
    Messenger::Broadcast<int>(EventKey::LevelStart, 4);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:4"}));
}

TEST_F(MessengerTest, ABroadcastOfAnotherSignatureThrows) {
    Messenger::AddListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt));
    try {
        // Arguments are not converted to fit: a float for an int listener is an error, and so is
        // the broadcast without arguments further down.
        Messenger::Broadcast<float>(EventKey::LevelStart, 1.5f);
        FAIL() << "expected BroadcastException";
    } catch (const BroadcastException& e) {
        EXPECT_STREQ(e.what(),
                     "Broadcasting message \"LevelStart\" but listeners have a different signature than the "
                     "broadcaster.");
    }
    EXPECT_THROW(Messenger::Broadcast(EventKey::LevelStart), BroadcastException);
    EXPECT_TRUE(journal.empty());
}

// The permanent listener would accept the float, but the ordinary table is handled first and its
// int listener makes the broadcast throw before the permanent table gets its turn.
TEST_F(MessengerTest, AFailingOrdinaryTableKeepsThePermanentListenersUncalled) {
    Messenger::AddListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt));
    Messenger::AddListener(EventKey::LevelStart, Callback(b, &Recorder::OnFloat), true);
    EXPECT_THROW(Messenger::Broadcast<float>(EventKey::LevelStart, 2.0f), BroadcastException);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MessengerTest, RemovingTheOnlyListenerRemovesTheName) {
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::RemoveListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    EXPECT_TRUE(log.Entries().empty());

    // The first removal emptied the list and logged nothing. The name is now unknown, so this one
    // writes a single Line entry and does not throw.
    Messenger::RemoveListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Line);
    EXPECT_EQ(log.Entries()[0].text,
              "Attempting to remove listener for type \"lvcom\" but Messenger doesn't know about this event type.");
    // With the name gone, a listener of another signature is welcome.
    EXPECT_NO_THROW(Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnInt)));
}

TEST_F(MessengerTest, RemovalsThatCannotMatchChangeNothing) {
    Messenger::AddListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt));
    // Removing with the wrong signature only logs, whereas adding with it throws, so code that
    // cleans up need not catch anything here.
    Messenger::RemoveListener(EventKey::LevelStart, Callback(a, &Recorder::OnFloat));
    EXPECT_TRUE(log.Contains(
        "Attempting to remove listener with inconsistent signature for event type LevelStart. Current listeners have "
        "type Kestra::EventSystem::Callback<int> and listener being removed has type "
        "Kestra::EventSystem::Callback<float>",
        LogLevel::Line));
    // Neither another receiver nor the other table match.
    Messenger::RemoveListener(EventKey::LevelStart, Callback(b, &Recorder::OnInt));
    // The name exists in the ordinary table only, so looking for it among the permanent listeners
    // logs that the event type is unknown.
    Messenger::RemoveListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt), true);
    EXPECT_TRUE(log.Contains("doesn't know about this event type"));

    Messenger::Broadcast<int>(EventKey::LevelStart, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

TEST_F(MessengerTest, PermanentListenersRunLastAndSurviveAnOrdinaryCleanup) {
    // The permanent listener is registered first on purpose. That a is still called before b shows
    // that the table decides, not the time of registration.
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent), true);
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));

    journal.clear();
    // Drops a from the ordinary table, so the next broadcast reaches only the permanent b.
    Messenger::Cleanup(false);
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));

    journal.clear();
    Messenger::Cleanup(true);
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_TRUE(journal.empty());
}

// A listener that changes the table while a broadcast calls it.
struct Meddler {
    std::vector<std::string>& journal;
    Recorder& other;
    bool cleanup = false;

    // Swaps the other recorder's OnEvent for its OnOther in the middle of a broadcast, which
    // changes the very list being called.
    void OnEvent() {
        journal.push_back("meddler");
        Messenger::RemoveListener(EventKey::LevelComplete, Callback(other, &Recorder::OnEvent));
        Messenger::AddListener(EventKey::LevelComplete, Callback(other, &Recorder::OnOther));
        // Comes last so that the listener added just above is dropped as well; otherwise a later
        // broadcast would still reach OnOther.
        if (cleanup) Messenger::Cleanup(true);
    }
};

// The broadcast works on the listeners as they were when it began: b is still called through
// OnEvent although meddler has just removed it, and the newly added OnOther waits for the next
// broadcast.
TEST_F(MessengerTest, ChangesDuringABroadcastTakeEffectFromTheNextOne) {
    Meddler meddler{journal, b};
    Messenger::AddListener(EventKey::LevelComplete, Callback(meddler, &Meddler::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler", "b"}));

    journal.clear();
    // Without this the second broadcast would run meddler again, adding its own entry and another
    // OnOther listener.
    Messenger::RemoveListener(EventKey::LevelComplete, Callback(meddler, &Meddler::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"b.other"}));
}

TEST_F(MessengerTest, ACleanupDuringABroadcastLetsItFinish) {
    // The third value turns on the cleanup, which empties both tables while b is still waiting for
    // its call.
    Meddler meddler{journal, b, true};
    Messenger::AddListener(EventKey::LevelComplete, Callback(meddler, &Meddler::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler", "b"}));

    journal.clear();
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_TRUE(journal.empty());
}

// Records the arguments of every arity, to show each reaches its listener intact.
struct Arities {
    std::vector<std::string> seen;

    void Zero() { seen.push_back("0"); }
    void One(int a) { seen.push_back(fmt::format("{0}", a)); }
    void Two(int a, float b) { seen.push_back(fmt::format("{0} {1}", a, b)); }
    void Three(int a, float b, const std::string& c) { seen.push_back(fmt::format("{0} {1} {2}", a, b, c)); }
    // Takes one string by value and one by const reference, yet both are broadcast as std::string.
    // How a parameter is passed therefore does not count as part of the signature.
    void Four(int a, float b, std::string c, const std::string& d) {
        seen.push_back(fmt::format("{0} {1} {2} {3}", a, b, c, d));
    }
    void Five(int a, float b, const std::string& c, const std::string& d, bool e) {
        seen.push_back(fmt::format("{0} {1} {2} {3} {4}", a, b, c, d, e));
    }
};

TEST_F(MessengerTest, EventsCarryZeroToFiveArguments) {
    Arities r;
    Messenger::AddListener("zero", Callback(r, &Arities::Zero));
    Messenger::AddListener("one", Callback(r, &Arities::One));
    Messenger::AddListener("two", Callback(r, &Arities::Two));
    Messenger::AddListener("three", Callback(r, &Arities::Three));
    Messenger::AddListener("four", Callback(r, &Arities::Four));
    Messenger::AddListener("five", Callback(r, &Arities::Five));

    Messenger::Broadcast("zero");
    Messenger::Broadcast<int>("one", 1);
    Messenger::Broadcast<int, float>("two", 1, 2.5f);
    // The explicit types make the literal travel as a std::string. A signature with const char*
    // would not match the listener's.
    Messenger::Broadcast<int, float, std::string>("three", 1, 2.5f, "shop");
    Messenger::Broadcast<int, float, std::string, std::string>("four", 1, 2.5f, "shop", "gem");
    Messenger::Broadcast<int, float, std::string, std::string, bool>("five", 1, 2.5f, "shop", "gem", true);
    EXPECT_EQ(r.seen,
              (std::vector<std::string>{"0", "1", "1 2.5", "1 2.5 shop", "1 2.5 shop gem", "1 2.5 shop gem true"}));
}

// Registered between a and b below, it shows both sides of a failure: a has already run and stays
// in the journal, while b is not reached.
struct Thrower {
    void OnEvent() { throw std::runtime_error("listener failed"); }
};

TEST_F(MessengerTest, AFailingListenerStopsTheBroadcastAndReachesTheBroadcaster) {
    Thrower thrower;
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(thrower, &Thrower::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    // The exception comes out of Broadcast with its own type, neither swallowed nor wrapped in a
    // BroadcastException.
    EXPECT_THROW(Messenger::Broadcast(EventKey::LevelComplete), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

struct ListeningComponent : Engine::ComponentOf<ListeningComponent> {
    int calls = 0;
    void OnEvent() { ++calls; }
};

TEST_F(MessengerTest, AListenerWhoseObjectWasDestroyedIsSkipped) {
    auto& listener = world().CreateObject("listener").AddComponent<ListeningComponent>();
    Messenger::AddListener(EventKey::LevelComplete, Callback(listener, &ListeningComponent::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::Broadcast(EventKey::LevelComplete);
    EXPECT_EQ(listener.calls, 1);

    // Destroys the object at once and leaves its callback registered, so skipping it is up to the
    // broadcast. The listener reference is dead from here on, which is why its count is checked
    // above.
    world().DestroyImmediate(listener.Owner());
    Messenger::Broadcast(EventKey::LevelComplete);
    // One entry for each broadcast: the dead listener ahead of a in the list does not keep a from
    // being called.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a"}));
}

// Each line gives the name, the callback type and the number of listeners, so the two on lvcom
// show as x2. The permanent stopplaying listener does not appear.
TEST_F(MessengerTest, PrintEventTableListsTheOrdinaryTableByName) {
    Messenger::AddListener(EventKey::LevelStart, Callback(a, &Recorder::OnInt));
    Messenger::AddListener(EventKey::LevelComplete, Callback(a, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::LevelComplete, Callback(b, &Recorder::OnEvent));
    Messenger::AddListener(EventKey::StopPlaying, Callback(a, &Recorder::OnEvent), true);
    Messenger::PrintEventTable();

    std::vector<std::string> lines;
    // Copies only the texts, so the comparison covers the lines and their order but not their log
    // level.
    for (const auto& entry : log.Entries()) lines.push_back(entry.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\t\t\t=== MESSENGER PrintEventTable ===",
                         "\t\t\tLevelStart\t\tKestra::EventSystem::Callback<int> x1",
                         "\t\t\tlvcom\t\tKestra::EventSystem::Callback<> x2",
                         "\n",
                     }));
}

}  // namespace
}  // namespace Kestra::EventSystem
