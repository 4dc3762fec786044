/*
 * Checks how a bounded undo history stores, drops and reverts commands. Each command writes "do"
 * or "undo" with its name into the fixture's trace and finishes without waiting, so results can be
 * read straight after each call. Execute runs a command and records it, Remember records it
 * without running, and Undo reverts the newest one.
 */
#include "runtime/actions/History.h"

#include "tests/common/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quill::Actions::Async;
using Engine::CancellationToken;
using Engine::Task;

class Command : public IUndoableAction {
public:
    Command(std::string commandName, std::vector<std::string>& sharedTrace)
        : name(std::move(commandName)), trace(sharedTrace) {}
    Task<> Execute(CancellationToken) override {
        trace.push_back("do " + name);
        co_return;
    }
    Task<> Undo() override {
        trace.push_back("undo " + name);
        co_return;
    }
    void Dispose() override {}

private:
    std::string name;
    std::vector<std::string>& trace;
};

class HistoryTest : public Testing::EngineFixture {
protected:
    std::vector<std::string> trace;
    UndoablePtr Make(std::string name) { return std::make_shared<Command>(std::move(name), trace); }
    // Ends because each Undo takes its command off the history; one that left it there would loop
    // forever.
    void UndoAll(ICommandHistory& history) {
        while (!history.Empty()) (void)history.Undo();
    }
};

// With room for two, adding "c" pushes out "a". Undoing then gives "c" and "b", newest first, with
// no trace of "a".
TEST_F(HistoryTest, OverflowDropsTheOldestOnceAndKeepsTheOrder) {
    StackHistory history(2, std::make_shared<DiscardOldest>());
    (void)history.Execute(Make("a"), {});
    (void)history.Execute(Make("b"), {});
    EXPECT_TRUE(history.Full());
    (void)history.Execute(Make("c"), {});
    trace.clear();
    UndoAll(history);
    EXPECT_EQ(trace, (std::vector<std::string>{"undo c", "undo b"}));
}

TEST_F(HistoryTest, UndoOnAnEmptyHistoryCompletesAndDoesNothing) {
    StackHistory history(3, std::make_shared<DiscardOldest>());
    EXPECT_TRUE(history.Undo().IsSucceeded());
    EXPECT_TRUE(trace.empty());
}

TEST_F(HistoryTest, RememberedCommandsUndoWithoutHavingRun) {
    StackHistory history(3, std::make_shared<DiscardOldest>());
    history.Remember(Make("x"));
    (void)history.Undo();
    EXPECT_EQ(trace, std::vector<std::string>{"undo x"});
}

// The failure comes before the command body, so no "do a" is noted, and it arrives through the
// task instead of being thrown by Execute.
TEST_F(HistoryTest, ACapacityOfZeroFailsTheFirstExecuteBeforeItRuns) {
    StackHistory history(0, std::make_shared<DiscardOldest>());
    auto task = history.Execute(Make("a"), {});
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::out_of_range);
    EXPECT_TRUE(history.Empty());
    EXPECT_TRUE(trace.empty());
}

// Remember does not enforce the capacity: two commands sit in a history of one, so Full has to
// hold above the limit and not just at it.
TEST_F(HistoryTest, RememberPastTheCapacityStillCountsAsFull) {
    StackHistory history(1, std::make_shared<DiscardOldest>());
    history.Remember(Make("a"));
    history.Remember(Make("b"));
    EXPECT_TRUE(history.Full());
    history.Clear();
    EXPECT_TRUE(history.Empty());
}

}  // namespace
