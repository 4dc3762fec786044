/*
 * Checks the task coroutines on a virtual clock: a task starts running at its call, suspends on
 * delays, frames, conditions or a completion source, and ends succeeded, faulted or canceled. The
 * tests step the host by frames or seconds and look at the tasks and a few counters in between.
 * Later tests cover who receives an error that nobody read, and how scopes and hosts cancel the
 * tasks begun under them, so that none resumes after its data is gone.
 */
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScope.h"
#include "engine/tasks/UnobservedTaskErrors.h"
#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAll.h"
#include "tests/common/EngineFixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Coroutine lambdas are named: their captures live in the closure, which must outlive the task.
class TaskTest : public Testing::EngineFixture {
protected:
    std::vector<std::string> trace;
};

// Has no wait, so it is complete when the call returns.
Task<int> Immediate(std::vector<std::string>& trace) {
    trace.push_back("body");
    co_return 42;
}

// The name is a by-value parameter, so it is kept in the coroutine frame across the waits.
Task<> FramesThen(std::vector<std::string>& trace, int frames, std::string name) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    trace.push_back(name);
}

// The exception is stored in the task and does not reach the code stepping the clock. The message
// is taken by value to survive the delay.
Task<> FailAfter(int milliseconds, std::string message) {
    co_await Delay(milliseconds);
    throw std::runtime_error(message);
}

// A cancellation throws out of the await, so the counter rises only for a delay that ran its full
// time.
Task<> WaitMs(int milliseconds, CancellationToken token = {}, int* finished = nullptr) {
    co_await Delay(milliseconds, token);
    if (finished) ++*finished;
}

TEST_F(TaskTest, TasksRunEagerlyAndAwaitingACompletedTaskDoesNotSuspend) {
    Task<int> task = Immediate(trace);
    EXPECT_EQ(trace, std::vector<std::string>{"body"});
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 42);

    // Awaits a task that is complete already, so the chain of two ends in the call itself, with no
    // step, and gives 42 + 1.
    auto plusOne = [&]() -> Task<int> { co_return co_await Immediate(trace) + 1; };
    auto outer = plusOne();
    EXPECT_TRUE(outer.IsSucceeded());
    EXPECT_EQ(outer.Result(), 43);
}

TEST_F(TaskTest, AContinuationResumesAtOnceWhenTheAwaitedTaskCompletes) {
    TaskCompletionSource<int> source;
    auto body = [&]() -> Task<> {
        trace.push_back("waiting");
        int value = co_await source.GetTask();
        trace.push_back("got " + std::to_string(value));
    };
    auto waiter = body();
    EXPECT_FALSE(waiter.IsCompleted());
    // Runs the waiting body inside this call, which is why "got 5" comes before "after set".
    source.TrySetResult(5);
    trace.push_back("after set");
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "got 5", "after set"}));
    EXPECT_TRUE(waiter.IsSucceeded());
    // A source can be completed once; the second attempt returns false and changes nothing.
    EXPECT_FALSE(source.TrySetResult(6));
}

TEST_F(TaskTest, FailureAndCancellationTravelUpTheChain) {
    auto failing = FailAfter(100, "broken");
    auto body = [&]() -> Task<> { co_await failing; };
    auto awaiting = body();
    // Steps past the 100 ms delay, so the inner task fails and the one awaiting it fails with it.
    StepSeconds(0.2);
    ASSERT_TRUE(awaiting.IsFaulted());
    // Result throws the original exception type again, not a wrapper.
    EXPECT_THROW(awaiting.Result(), std::runtime_error);

    CancellationSource cancel;
    auto waiting = WaitMs(1000, cancel.Token());
    Step();
    cancel.Cancel();
    // This step lets the suspended wait end with the cancellation, long before its 1000 ms are
    // over.
    Step();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_THROW(waiting.Result(), TaskCanceledError);
}

TEST_F(TaskTest, WaitsFollowTheVirtualClock) {
    int finished = 0;
    auto delay = WaitMs(500, {}, &finished);
    // Stops at 0.45 s, short of the 500 ms; the next 0.1 s passes it.
    StepSeconds(0.45);
    EXPECT_EQ(finished, 0);
    StepSeconds(0.1);
    EXPECT_EQ(finished, 1);

    bool open = false;
    auto untilOpen = [&]() -> Task<> { co_await WaitUntil([&] { return open; }); };
    auto until = untilOpen();
    Step(3);
    EXPECT_FALSE(until.IsCompleted());
    open = true;
    Step();
    EXPECT_TRUE(until.IsSucceeded());

    auto frames = FramesThen(trace, 2, "two frames");
    // Two frames are awaited, so the first step must leave the trace empty.
    Step();
    EXPECT_TRUE(trace.empty());
    Step();
    EXPECT_EQ(trace, std::vector<std::string>{"two frames"});
}

TEST_F(TaskTest, ScaledDelaysStopWhenTimeIsFrozenButUnscaledOnesGoOn) {
    Time::SetTimeScale(0);
    int scaled = 0, unscaled = 0;
    auto a = WaitMs(100, {}, &scaled);
    auto body = [&]() -> Task<> {
        co_await Delay(100, DelayType::Unscaled);
        ++unscaled;
    };
    auto b = body();
    // A full second of stepping is ten times the delay, yet with the time scale at 0 the scaled
    // one makes no progress.
    StepSeconds(1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    Time::SetTimeScale(1);
    // The scaled delay was held, not lost: once time runs again it completes.
    StepSeconds(0.2);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TaskTest, AnAlreadyCancelledTokenEndsAWaitAtOnce) {
    CancellationSource cancel;
    cancel.Cancel();
    auto task = WaitMs(100, cancel.Token());
    // No step comes before this check, so the canceled token must end the wait inside the call.
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, WhenAllCompletesWithTheLastAndFailsWithTheFirstFailure) {
    int finished = 0;
    std::vector<Task<>> tasks;
    tasks.push_back(WaitMs(100, {}, &finished));
    tasks.push_back(WaitMs(300, {}, &finished));
    auto all = WhenAll(std::move(tasks));
    // At 0.2 s the first task is done and the one of 300 ms is not, so the whole is still open.
    StepSeconds(0.2);
    EXPECT_FALSE(all.IsCompleted());
    StepSeconds(0.2);
    EXPECT_TRUE(all.IsSucceeded());

    std::vector<Task<>> mixed;
    mixed.push_back(FailAfter(1000, "first"));
    mixed.push_back(WaitMs(3000, {}, &finished));
    auto failFast = WhenAll(std::move(mixed));
    // At 1.05 s the first task has failed and the sibling still has almost two seconds to go; the
    // whole must not wait for it.
    StepSeconds(1.05);
    ASSERT_TRUE(failFast.IsFaulted());
    // Reaches 3.05 s, past the sibling's 3000 ms. The count of 3 is two from the first part and
    // one from here.
    StepSeconds(2);
    EXPECT_EQ(finished, 3);  // the sibling ran on to its end
}

TEST_F(TaskTest, WhenAllWithATokenEndsAtOnceOnCancellation) {
    CancellationSource cancel;
    std::vector<Task<>> tasks;
    // The inner task gets no token; the token belongs to the combined wait alone.
    tasks.push_back(WaitMs(1000));
    auto all = WhenAll(std::move(tasks), cancel.Token());
    cancel.Cancel();
    // No step in between: the cancellation ends the combined wait directly.
    EXPECT_TRUE(all.IsCanceled());

    std::vector<Task<>> more;
    int finished = 0;
    more.push_back(WaitMs(100, {}, &finished));
    auto already = WhenAll(std::move(more), cancel.Token());
    EXPECT_TRUE(already.IsCanceled());
    StepSeconds(0.2);
    EXPECT_EQ(finished, 1);  // started, then left to run on
    // With no tasks to wait for, the result is a success at once.
    EXPECT_TRUE(WhenAll({}).IsSucceeded());
}

TEST_F(TaskTest, AnErrorNobodyObservedIsLogged) {
    // Forget gives up the task, so no one is left who could read its error.
    FailAfter(10, "lost in the void").Forget();
    StepSeconds(0.1);
    EXPECT_TRUE(log.Contains("Unobserved task error: lost in the void", LogLevel::Error));

    log.Clear();
    auto observed = FailAfter(10, "seen");
    StepSeconds(0.1);
    // Reading the exception counts as observing it.
    EXPECT_TRUE(observed.Exception());
    // Replacing the variable drops the failed task, so a report, if one were due, would be out
    // before the next check.
    observed = Task<>();
    EXPECT_FALSE(log.Contains("seen"));
}

TEST_F(TaskTest, AnInstalledHandlerTakesUnobservedErrorsInsteadOfTheLog) {
    std::vector<std::string> handled;
    {
        UnobservedTaskErrorHandler handler([&](const std::string& message) { handled.push_back(message); });
        FailAfter(10, "handled").Forget();
        StepSeconds(0.1);
    }
    // The handler's scope has ended, so this error goes to the log again.
    FailAfter(10, "logged").Forget();
    StepSeconds(0.1);
    EXPECT_EQ(handled, std::vector<std::string>{"handled"});
    EXPECT_FALSE(log.Contains("handled"));
    EXPECT_TRUE(log.Contains("Unobserved task error: logged", LogLevel::Error));
}

// Hosts and handlers may go in any order: a new task joins the newest live host's scope, and an
// unobserved error goes to the newest live handler, never to one that is gone.
TEST_F(TaskTest, HostsAndHandlersMayGoInAnyOrder) {
    TaskCompletionSource<> never, pending;
    // Takes the source as a parameter instead of capturing it, so one lambda can wait on either
    // source.
    auto body = [](TaskCompletionSource<>& source) -> Task<> { co_await source.GetTask(); };
    auto first = std::make_unique<Host>();
    auto second = std::make_unique<Host>();
    // Removes the older host while the newer one is current, the reverse of the usual nesting.
    first.reset();
    auto waiter = body(never);
    // The waiter began while this host was the newest, so it joined this host's scope and is
    // canceled with it, though its source was never set.
    second.reset();
    EXPECT_TRUE(waiter.IsCanceled());
    auto later = body(pending);  // in the fixture's host, current again
    EXPECT_FALSE(later.IsCompleted());
    pending.TrySetResult();
    EXPECT_TRUE(later.IsSucceeded());

    std::vector<std::string> handled;
    auto older = std::make_unique<UnobservedTaskErrorHandler>([&](const std::string& m) { handled.push_back("older " + m); });
    auto newer = std::make_unique<UnobservedTaskErrorHandler>([&](const std::string& m) { handled.push_back("newer " + m); });
    // Here too the older one goes first. The newer handler must still get "a", and after it is
    // gone "b" must reach the log.
    older.reset();
    FailAfter(10, "a").Forget();
    StepSeconds(0.1);
    newer.reset();
    FailAfter(10, "b").Forget();
    StepSeconds(0.1);
    EXPECT_EQ(handled, std::vector<std::string>{"newer a"});
    EXPECT_TRUE(log.Contains("Unobserved task error: b", LogLevel::Error));
}

// Owns state that a level task touches after each wait.
struct LevelState {
    int steps = 0;
};

// Writes through a reference after each wait, so a resumption after the state is freed would touch
// dead memory. The scope must therefore be canceled before the state goes.
Task<> LevelTimeline(LevelState& state) {
    for (;;) {
        co_await NextFrame();
        ++state.steps;
    }
}

TEST_F(TaskTest, CancellingAScopeEndsItsSuspendedTasksSoNoneResumesLater) {
    auto state = std::make_unique<LevelState>();
    auto scope = std::make_unique<TaskScope>();
    TaskCompletionSource<> neverSet;
    auto awaitNever = [&]() -> Task<> { co_await neverSet.GetTask(); };
    Task<> timeline, awaiting;
    {
        // Tasks started in this block belong to the scope. The task variables are declared outside
        // it, so their outcome can be checked after the scope is gone.
        TaskScope::Enter in(*scope);
        timeline = LevelTimeline(*state);
        awaiting = awaitNever();
    }
    // Started after the block, this task is not in the scope: the count stays 2, and it finishes
    // normally once the scope has gone.
    auto outside = WaitMs(100);
    Step(3);
    EXPECT_EQ(state->steps, 3);
    EXPECT_EQ(scope->SuspendedCount(), 2u);

    scope.reset();  // the level is gone: its tasks end with the cancellation error
    state.reset();
    Step(3);
    EXPECT_TRUE(timeline.IsCanceled());
    EXPECT_TRUE(awaiting.IsCanceled());
    StepSeconds(0.2);
    EXPECT_TRUE(outside.IsSucceeded());
}

TEST_F(TaskTest, ACancelledScopeCancelsLaterWaitsAtOnce) {
    TaskScope scope;
    scope.Cancel();
    TaskScope::Enter in(scope);
    // No token is passed, so the cancellation can come only from the scope entered above.
    auto task = WaitMs(100);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, TasksStillSuspendedWhenTheHostGoesAwayAreReleased) {
    // Checked by the sanitizer preset: nothing leaks and nothing resumes into freed memory.
    auto host2 = std::make_unique<Host>();
    // Begins while the second host is the newest, so it joins that host rather than the fixture's.
    auto task = WaitMs(10000);
    TaskCompletionSource<> pending;
    auto body = [&]() -> Task<> { co_await pending.GetTask(); };
    auto waiter = body();
    // Neither wait could have ended by itself: the clock was never stepped and the source was
    // never set.
    host2.reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(waiter.IsCanceled());
}

}  // namespace
