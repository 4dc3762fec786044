/*
 * Runs single actions, sequences and parallels on the fixture's simulated clock and checks in
 * which order things happen and how the returned task ends. Beats write their start and end into a
 * trace owned by the fixture, and completion callbacks write there too, so one list shows how
 * bodies, callbacks and awaiting code interleave. A typical test calls Execute, which runs at once
 * up to the first wait, then steps time and compares the task's state and the trace. Where the
 * beats have no delay, the task is already finished when Execute returns and no stepping is
 * needed.
 */
#include "runtime/actions/Composite.h"

#include "runtime/actions/ActionGraph.h"

#include "engine/tasks/Waits.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quill::Actions::Async;
using Engine::CancellationSource;
using Engine::CancellationToken;
using Engine::Task;

// Waits `milliseconds` (on the token when asked), then completes or fails; notes what it did.
class Beat : public BaseAsyncAction {
public:
    // The tests fill this by position, as in {"fails", 1000, false, true}, so reordering the
    // fields would change what existing tests ask for, and swapping the two flags would still
    // compile.
    struct Options {
        std::string name;
        int milliseconds = 0;
        bool honoursToken = false;
        bool fails = false;
    };
    // The trace is held by reference, so the vector has to outlive the beat and any run of it that
    // is still waiting.
    Beat(Options beatOptions, std::vector<std::string>& sharedTrace) : options(std::move(beatOptions)), trace(sharedTrace) {}

protected:
    Task<> OnExecute(CancellationToken token) override {
        trace.push_back(options.name + " start");
        // Chosen outside the co_await: GCC 12 destroys a ?: temporary inside one twice.
        CancellationToken waitToken = options.honoursToken ? token : CancellationToken{};
        // With zero milliseconds there is no suspension and the whole body runs inside the Execute
        // call. A cancelled token ends the wait by unwinding from here, so neither the failure nor
        // the "end" note below is reached.
        if (options.milliseconds > 0) co_await Engine::Delay(options.milliseconds, waitToken);
        // Thrown before the "end" note, so a failing beat leaves only its "start" in the trace.
        if (options.fails) throw std::runtime_error(options.name + " failed");
        trace.push_back(options.name + " end");
    }

private:
    Options options;
    std::vector<std::string>& trace;
};

// An exception_ptr can only be read by rethrowing it. A null pointer gives an empty string, which
// makes a comparison with an expected message fail rather than crash; something not derived from
// std::exception would pass through to the caller.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    }
    return {};
}

class AsyncActionTest : public Testing::EngineFixture {
protected:
    std::vector<std::string> trace;

    // Makes a beat that also notes "<name> complete" from a callback, so a full run adds three
    // entries. The callback copies the name but captures the fixture, so the beat must not
    // complete after the fixture is gone.
    std::shared_ptr<Beat> Make(Beat::Options options) {
        auto step = std::make_shared<Beat>(options, trace);
        std::string name = options.name;
        step->WhenComplete([this, name] { trace.push_back(name + " complete"); });
        return step;
    }
};

// Nothing is stepped here: with no children both tasks must already be finished when Execute
// returns, and each must have raised its callback once.
TEST_F(AsyncActionTest, EmptyCompositesCompleteAtOnceAndRaiseOnComplete) {
    auto sequence = std::make_shared<Sequence>(3);
    auto parallel = std::make_shared<Parallel>(3);
    int completions = 0;
    sequence->WhenComplete([&] { ++completions; });
    parallel->WhenComplete([&] { ++completions; });
    EXPECT_TRUE(sequence->Execute({}).IsSucceeded());
    EXPECT_TRUE(parallel->Execute({}).IsSucceeded());
    EXPECT_EQ(completions, 2);
}

TEST_F(AsyncActionTest, OnCompleteRunsBeforeTheAwaitingContinuation) {
    auto step = Make({"a", 100});
    // This lambda is a coroutine that reaches step and trace through its captures, so the closure
    // must live until the coroutine ends. Keeping it in a named local does that; calling a
    // temporary lambda would leave the captures dangling after the first wait.
    auto run = [&]() -> Task<> {
        co_await step->Execute({});
        trace.push_back("continuation");
    };
    auto task = run();
    StepSeconds(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a start", "a end", "a complete", "continuation"}));
}

// "one" ends at 0.1 s and "two" would run until 0.6 s, so the cancellation at 0.3 s falls inside
// "two". As "two" ignores the token it finishes, the sequence then sees the cancellation before
// starting "three", and it still succeeds and raises its own callback.
TEST_F(AsyncActionTest, CancellationBetweenChildrenEndsTheSequenceNormally) {
    CancellationSource cancel;
    auto sequence = std::make_shared<Sequence>(3);
    sequence->Add(Make({"one", 100})).Add(Make({"two", 500})).Add(Make({"three", 100}));
    sequence->WhenComplete([&] { trace.push_back("sequence complete"); });
    auto task = sequence->Execute(cancel.Token());
    StepSeconds(0.3);  // "two" runs and ignores the token
    cancel.Cancel();
    StepSeconds(1);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(trace, (std::vector<std::string>{"one start", "one end", "one complete", "two start", "two end",
                                               "two complete", "sequence complete"}));
}

// Same timing as the test above, but "two" waits on the token, so its wait is cut off at 0.3 s.
// The cancellation travels out through the sequence, and neither the child's nor the sequence's
// callback runs.
TEST_F(AsyncActionTest, AChildThatHonoursTheTokenEndsTheSequenceWithTheCancellation) {
    CancellationSource cancel;
    auto sequence = std::make_shared<Sequence>(3);
    sequence->Add(Make({"one", 100})).Add(Make({"two", 500, true})).Add(Make({"three", 100}));
    sequence->WhenComplete([&] { trace.push_back("sequence complete"); });
    auto task = sequence->Execute(cancel.Token());
    StepSeconds(0.3);
    cancel.Cancel();
    StepSeconds(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(trace, (std::vector<std::string>{"one start", "one end", "one complete", "two start"}));
}

// The token is looked at between children, not before the first one. So "one" runs in full, "two"
// never starts, and the result is success rather than cancellation.
TEST_F(AsyncActionTest, ASequenceWithACancelledTokenStillRunsItsFirstChild) {
    CancellationSource cancel;
    cancel.Cancel();
    auto sequence = std::make_shared<Sequence>(3);
    sequence->Add(Make({"one"})).Add(Make({"two"}));
    EXPECT_TRUE(sequence->Execute(cancel.Token()).IsSucceeded());
    EXPECT_EQ(trace, (std::vector<std::string>{"one start", "one end", "one complete"}));
}

// The late Add itself is accepted without an exception. The error shows only once "one" ends at
// 0.1 s and the sequence tries to go on, and it is then stored in the task, from where Result()
// rethrows it.
TEST_F(AsyncActionTest, AddingToARunningSequenceFailsItAtItsNextStep) {
    auto sequence = std::make_shared<Sequence>(3);
    sequence->Add(Make({"one", 100}));
    auto task = sequence->Execute({});
    sequence->Add(Make({"late"}));
    StepSeconds(0.2);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), InvalidOperationError);
}

// Cancelling the parallel does not stop children that ignore the token. The trace holds two
// entries when Execute returns and six after 0.2 s: start, end and complete for each of the two.
TEST_F(AsyncActionTest, AParallelWithACancelledTokenStartsAllChildrenThenEndsAtOnce) {
    CancellationSource cancel;
    cancel.Cancel();
    auto parallel = std::make_shared<Parallel>(3);
    parallel->Add(Make({"a", 100})).Add(Make({"b", 100}));
    auto task = parallel->Execute(cancel.Token());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(trace, (std::vector<std::string>{"a start", "b start"}));
    StepSeconds(0.2);
    EXPECT_EQ(trace.size(), 6u);  // both ran on to their end
}

TEST_F(AsyncActionTest, AParallelFailsFastWhileTheSiblingRunsOn) {
    auto parallel = std::make_shared<Parallel>(3);
    parallel->Add(Make({"fails", 1000, false, true})).Add(Make({"slow", 3000}));
    auto task = parallel->Execute({});
    // Just past the failure at 1 s, while "slow" runs until 3 s. The further 2 s below reach 3.05
    // s, enough for it to complete although the parallel has already faulted.
    StepSeconds(1.05);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(trace.back(), "slow start");
    StepSeconds(2);
    EXPECT_EQ(trace.back(), "slow complete");
}

// The same action is run three times. The first two runs give four entries each, and the run after
// Dispose gives two, so Dispose drops the callbacks but leaves the action able to execute.
TEST_F(AsyncActionTest, CallbacksRunInOrderAfterEachCompletionAndNotAfterDispose) {
    auto step = std::make_shared<Beat>(Beat::Options{"x"}, trace);
    step->WhenComplete([&] { trace.push_back("first"); }).WhenComplete([&] { trace.push_back("second"); });
    (void)step->Execute({});
    (void)step->Execute({});
    step->Dispose();
    (void)step->Execute({});
    EXPECT_EQ(trace, (std::vector<std::string>{"x start", "x end", "first", "second", "x start", "x end", "first",
                                               "second", "x start", "x end"}));
}

// Callbacks belong to the run itself: the body has already noted "x end" when the first one
// throws, yet the task faults and the second callback is skipped.
TEST_F(AsyncActionTest, AThrowingCallbackFailsExecuteAndStopsLaterCallbacks) {
    auto step = std::make_shared<Beat>(Beat::Options{"x"}, trace);
    step->WhenComplete([] { throw std::runtime_error("callback"); }).WhenComplete([&] { trace.push_back("later"); });
    auto task = step->Execute({});
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(trace.back(), "x end");
}

TEST_F(AsyncActionTest, AnActionDroppedWhileRunningStaysAliveUntilItEnds) {
    auto step = Make({"orphan", 100});
    auto task = step->Execute({});
    // Drops the test's only reference in the middle of the 100 ms wait; the run has to keep the
    // action alive by itself until its callback is done.
    step.reset();
    StepSeconds(0.2);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(trace.back(), "orphan complete");
}

// The depth limit is the graph's: a chain whose every level first waits a frame (so each child
// starts from the frame loop, not on its parent's native stack) meets it at the same level.
TEST_F(AsyncActionTest, ANestingDeeperThanTheLimitFailsWhetherItsLevelsStartAtOnceOrAfterAWait) {
    for (const bool waitsFirst : {false, true}) {
        for (const int levels : {kMaxNesting, kMaxNesting + 1}) {
            ActionPtr chain = Make({"leaf"});
            // The leaf is level 1 and each pass wraps one sequence around the chain, so a count of
            // 1000 means 999 sequences and one leaf, just within the limit.
            for (int level = 1; level < levels; ++level) {
                auto sequence = std::make_shared<Sequence>(2);
                if (waitsFirst) sequence->Add(std::make_shared<Beat>(Beat::Options{"wait", 1}, trace));
                sequence->Add(std::move(chain));
                chain = std::move(sequence);
            }
            auto task = chain->Execute({});
            // In the waiting shape each sequence spends a frame before starting its child, so the
            // number of frames has to grow with the depth.
            Step(levels + 1);
            const std::string shape = (waitsFirst ? "waiting " : "eager ") + std::to_string(levels);
            if (levels <= kMaxNesting) {
                EXPECT_TRUE(task.IsSucceeded()) << shape;
                continue;
            }
            ASSERT_TRUE(task.IsFaulted()) << shape;
            EXPECT_EQ(MessageOf(task.Exception()), "actions nested deeper than 1000 levels") << shape;
        }
    }
}

// The children a composite holds count, though nothing else refers to them.
TEST_F(AsyncActionTest, MakingMoreActionsThanTheLimitAliveFailsUntilSomeGo) {
    // The outer parallel counts too, so starting from none alive the loop stops after adding
    // 199999 children.
    auto parallel = std::make_shared<Parallel>(0);
    while (ActionTally::Alive() < kMaxActionsAlive) parallel->Add(std::make_shared<Parallel>(0));
    std::exception_ptr refusal;
    try {
        (void)std::make_shared<Sequence>(0);
    } catch (...) {
        refusal = std::current_exception();
    }
    EXPECT_EQ(MessageOf(refusal), "more than 200000 actions alive at once");
    // Releasing the parent releases the children it alone holds, which brings the tally back to
    // zero and makes room for new actions.
    parallel.reset();
    EXPECT_EQ(ActionTally::Alive(), 0);
    EXPECT_NO_THROW(std::make_shared<Sequence>(0));
}

}  // namespace
