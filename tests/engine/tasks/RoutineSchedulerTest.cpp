/*
 * Drives coroutine routines through the scheduler frame by frame and checks when each body runs,
 * waits, resumes and is destroyed. The small routines at the top record what they do in a trace or
 * in counters owned by the test, mostly stamped with the frame number, so an expected trace fixes
 * both order and timing. Run executes a body up to its first suspension, and Step advances the
 * host's frames. Stop, KillAll, a vanished owner and host teardown are the ways a routine ends
 * early.
 */
#include "engine/tasks/RoutineScheduler.h"

#include "engine/time/Time.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Trace = std::vector<std::string>;

// The stamp is the frame in which the note is made: "a@1" means that a ran in frame 1.
void Note(Trace& trace, const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::FrameCount())); }

// Counts its own destruction, so tests see which frames were torn down.
struct Guard {
    int& destroyed;
    ~Guard() { ++destroyed; }
};

// Takes the name by value, so it lives in the coroutine frame after the caller's argument is gone;
// the trace is a reference and must outlive the routine. With 2 frames it notes the name in two
// successive frames and the end in the third.
Routine Frames(Trace& trace, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        Note(trace, name);
        co_await WaitForNextFrame();
    }
    Note(trace, name + " end");
}

// Leaves resumedAt alone until the wait is over, so a caller can seed it with -1 to mean "not
// yet".
Routine Seconds(int64_t& resumedAt, float seconds) {
    co_await WaitForSeconds(seconds);
    resumedAt = Time::FrameCount();
}

// Counts the calls of the condition, which shows how often the scheduler tests it.
Routine Until(int& tests, bool& open, bool& passed) {
    co_await WaitForCondition([&] {
        ++tests;
        return open;
    });
    passed = true;
}

Routine WaitFor(Trace& trace, RoutineHandle other) {
    co_await other;
    Note(trace, "waiter");
}

// The loop has no exit, so the guard is destroyed only when the suspended frame is torn down from
// outside. The steps count resumptions, not the first run inside Run.
Routine Forever(int& destroyed, int& steps) {
    Guard guard{destroyed};
    while (true) {
        co_await WaitForNextFrame();
        ++steps;
    }
}

// Needs the handle by reference: the body starts inside Run, before the caller has a handle to
// assign. After the first wait the variable is filled in and can be used.
Routine StopsItself(Trace& trace, RoutineHandle& self) {
    Note(trace, "before");
    co_await WaitForNextFrame();
    Host::Current().Routines().Stop(self);
    Note(trace, "after stop");  // the body goes on until it next suspends
    co_await WaitForNextFrame();
    Note(trace, "never");
}

// Throws either inside Run itself or later, when a frame step resumes the body; the two take
// different ways through the scheduler.
Routine Throws(bool atOnce) {
    if (!atOnce) co_await WaitForNextFrame();
    throw std::runtime_error("boom");
}

class RoutineSchedulerTest : public Testing::EngineFixture {
protected:
    RoutineScheduler& routines = host.Routines();
    Trace trace;
};

TEST_F(RoutineSchedulerTest, BodyRunsAtOnceThenOncePerFrameInRunOrder) {
    routines.Run(Frames(trace, "a", 2));
    routines.Run(Frames(trace, "b", 1));
    EXPECT_EQ(trace, (Trace{"a@0", "b@0"}));
    Step(2);
    // Within a frame the routines go in the order they were run. Routine b waits once and ends in
    // frame 1, a waits twice and ends in frame 2.
    EXPECT_EQ(trace, (Trace{"a@0", "b@0", "a@1", "b end@1", "a end@2"}));
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, RoutineRunFromARoutineIsFirstSteppedNextFrame) {
    RoutineHandle child;
    // The lambda has a name because its captures live in the closure, which must exist for as long
    // as the coroutine uses them.
    auto parent = [&](Trace& t) -> Routine {
        co_await WaitForNextFrame();
        child = Host::Current().Routines().Run(Frames(t, "child", 1));
    };
    routines.Run(parent(trace));
    Step(1);
    // The child's first part runs at once inside Run, but the frame being stepped must not pick
    // the child up again, or "child end@1" would follow.
    EXPECT_EQ(trace, (Trace{"child@1"}));
    Step(1);
    EXPECT_EQ(trace, (Trace{"child@1", "child end@2"}));
}

TEST_F(RoutineSchedulerTest, WaitForSecondsCountsScaledTime) {
    struct Case {
        float seconds;
        float timeScale;
        int64_t frame;
    };
    // At 60 frames a second, 0.5 s takes 30 frames, and 60 at half speed since each frame then
    // adds 1/120 s. A wait of zero still takes one frame.
    for (Case c : {Case{0.5f, 1, 30}, Case{0.5f, 0.5f, 60}, Case{1 / 60.0f, 1, 1}, Case{0, 1, 1}}) {
        // Each case gets its own host, whose frame count starts at 0, so the frame of resumption
        // can be compared directly.
        Host local;
        Time::SetTimeScale(c.timeScale);
        int64_t resumedAt = -1;
        local.Routines().Run(Seconds(resumedAt, c.seconds));
        local.StepUntil([&] { return resumedAt >= 0; }, 200);
        EXPECT_EQ(resumedAt, c.frame) << c.seconds << " s at time scale " << c.timeScale;
    }
}

TEST_F(RoutineSchedulerTest, ConditionIsTestedWhenAwaitedThenOncePerFrame) {
    int tests = 0;
    bool open = false, passed = false;
    routines.Run(Until(tests, open, passed));
    // One test happens at the await itself; three steps then bring the count to 4, and the step
    // that finds it open makes 5.
    EXPECT_EQ(tests, 1);
    Step(3);
    EXPECT_EQ(tests, 4);
    open = true;
    Step(1);
    EXPECT_TRUE(passed);
    EXPECT_EQ(tests, 5);

    int again = 0;
    bool alreadyPassed = false;
    // The flag is still true from above, so the body runs to its end inside Run without a step.
    routines.Run(Until(again, open, alreadyPassed));
    EXPECT_TRUE(alreadyPassed) << "a condition that holds does not suspend";
}

TEST_F(RoutineSchedulerTest, WaiterGoesOnInTheFrameTheAwaitedRoutineEnds) {
    RoutineHandle child = routines.Run(Frames(trace, "child", 2));
    RoutineHandle waiter = routines.Run(WaitFor(trace, child));
    Step(2);
    EXPECT_TRUE(child.IsDone());
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_EQ(trace.back(), "waiter@2");

    trace.clear();
    // The child is already done, so the waiter finishes inside Run, still in frame 2.
    routines.Run(WaitFor(trace, child));
    EXPECT_EQ(trace, (Trace{"waiter@2"})) << "a done routine does not suspend its waiter";
}

TEST_F(RoutineSchedulerTest, WaiterEarlierInOrderAlsoGoesOnInTheSameFrame) {
    auto parent = [&](Trace& t) -> Routine {
        // The parent was run first and comes before its child in the order. If waiters were merely
        // polled in turn, it would miss the child's end and go on in frame 2.
        co_await Host::Current().Routines().Run(Frames(t, "child", 1));
        Note(t, "parent");
    };
    routines.Run(parent(trace));
    Step(1);
    EXPECT_EQ(trace, (Trace{"child@0", "child end@1", "parent@1"}));
}

TEST_F(RoutineSchedulerTest, StoppingTheAwaitedRoutineReleasesTheWaiter) {
    int destroyed = 0, steps = 0;
    RoutineHandle forever = routines.Run(Forever(destroyed, steps));
    routines.Run(WaitFor(trace, forever));
    Step(1);
    // Both effects come without another step: the stopped frame is destroyed and its waiter runs
    // on, still in frame 1.
    routines.Stop(forever);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(trace, (Trace{"waiter@1"}));
    routines.Stop(forever);  // harmless once done
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, KillAllDestroysFramesWithoutResuming) {
    int destroyed = 0, steps = 0;
    RoutineHandle a = routines.Run(Forever(destroyed, steps));
    routines.Run(Forever(destroyed, steps));
    RoutineHandle waiter = routines.Run(WaitFor(trace, a));
    Step(2);
    // Two routines resumed in two frames each make 4 steps.
    EXPECT_EQ(steps, 4);
    // Unlike Stop, this does not release waiters: the waiter ends too, without running its next
    // line.
    routines.KillAll();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(waiter.IsDone());
    EXPECT_TRUE(trace.empty()) << "a waiter of a killed routine is killed, not resumed";
    Step(3);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, KillAllFromInsideARoutineKeepsRoutinesRunAfterIt) {
    // The scene change pattern: stop every routine, then run the loading routine.
    int destroyed = 0, steps = 0;
    routines.Run(Forever(destroyed, steps));
    auto change = [&](Trace& t) -> Routine {
        co_await WaitForNextFrame();
        // The calling routine is itself among those killed, but its frame is in use, so it runs on
        // to its next suspension and ends there. The loading routine is run after the kill and
        // must survive it.
        Host::Current().Routines().KillAll();
        Host::Current().Routines().Run(Frames(t, "loading", 1));
        Note(t, "change goes on");
        co_await WaitForNextFrame();
        Note(t, "never");
    };
    routines.Run(change(trace));
    Step(2);
    EXPECT_EQ(destroyed, 1);
    // The endless routine comes first in the order, so it gets its one step in frame 1 before the
    // kill.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(trace, (Trace{"loading@1", "change goes on@1", "loading end@2"}));
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineSchedulerTest, StopFromInsideEndsAtTheNextSuspension) {
    RoutineHandle self;
    // The assignment happens after the body has reached its first wait, which is why the body
    // reads the handle no earlier than the next frame.
    self = routines.Run(StopsItself(trace, self));
    Step(3);
    EXPECT_EQ(trace, (Trace{"before@0", "after stop@1"}));
    EXPECT_TRUE(self.IsDone());
}

TEST_F(RoutineSchedulerTest, StopOfAnotherSuspendedRoutineFromInsideDestroysItAtOnce) {
    int destroyed = 0, steps = 0;
    RoutineHandle victim = routines.Run(Forever(destroyed, steps));
    auto stopper = [&](RoutineHandle target) -> Routine {
        Host::Current().Routines().Stop(target);
        // Checked inside the body: the victim is torn down during Stop, not at the end of the
        // frame.
        EXPECT_EQ(destroyed, 1);
        // Without a co_return or co_await the lambda would not be a coroutine.
        co_return;
    };
    routines.Run(stopper(victim));
    EXPECT_TRUE(victim.IsDone());
}

TEST_F(RoutineSchedulerTest, ThrowingBodyIsLoggedAndEnded) {
    for (bool atOnce : {true, false}) {
        log.Clear();
        RoutineHandle failing = routines.Run(Throws(atOnce));
        RoutineHandle waiter = routines.Run(WaitFor(trace, failing));
        Step(1);
        EXPECT_TRUE(failing.IsDone());
        EXPECT_TRUE(waiter.IsDone());
        // A single error: the waiter is released normally and does not fail in its turn.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("Routine failed: boom", LogLevel::Error));
    }
    auto badCondition = []() -> Routine {
        int tests = 0;
        co_await WaitForCondition([&] {
            // The first test, made at the await, returns false. The second throws while the
            // scheduler is testing the condition, and that must end the routine in the same way as
            // a throw from its body.
            if (++tests > 1) throw std::runtime_error("bad condition");
            return false;
        });
    };
    log.Clear();
    RoutineHandle handle = routines.Run(badCondition());
    Step(1);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(log.Contains("Routine failed: bad condition", LogLevel::Error));
}

// An empty component, used as an owner that can disappear.
struct Holder : ComponentOf<Holder> {};

TEST_F(RoutineSchedulerTest, RoutineOfAGoneOwnerIsStopped) {
    int destroyed = 0, steps = 0;
    GameObject& object = world().CreateObject("owner");
    Weak<Trackable> holder = &object.AddComponent<Holder>();
    RoutineHandle owned = routines.Run(Forever(destroyed, steps), holder);
    Step(2);
    world().Destroy(object);
    Step(3);
    EXPECT_TRUE(owned.IsDone());
    EXPECT_EQ(destroyed, 1);
    // Two steps come before the object is destroyed, and at most one more is tolerated after it.
    EXPECT_LE(steps, 3);

    // With the owner gone, Run returns a handle that is already done and the body never starts, so
    // not even its first note appears.
    RoutineHandle late = routines.Run(Frames(trace, "late", 1), holder);
    EXPECT_TRUE(late.IsDone());
    EXPECT_TRUE(trace.empty()) << "nothing runs for an owner that is already gone";
}

TEST_F(RoutineSchedulerTest, EndOfFrameWaitResumesAfterRenderInTheSameFrame) {
    host.AddPhaseHandler(FramePhase::Render, [&] { Note(trace, "render"); });
    auto eof = [](Trace& t) -> Routine {
        co_await WaitForNextFrame();
        Note(t, "update");
        co_await WaitForEndOfFrame();
        Note(t, "end of frame");
        // Awaited at the end of frame 1, this must wait for the end of frame 2 instead of
        // completing again in the same phase.
        co_await WaitForEndOfFrame();
        Note(t, "next end of frame");
    };
    routines.Run(eof(trace));
    Step(2);
    EXPECT_EQ(trace, (Trace{"update@1", "render@1", "end of frame@1", "render@2", "next end of frame@2"}));
}

TEST_F(RoutineSchedulerTest, HostTeardownDestroysSuspendedFrames) {
    // The counters are declared outside the host's scope because the guards write to them while it
    // is being torn down.
    int destroyed = 0, steps = 0;
    {
        Host local;
        local.Routines().Run(Forever(destroyed, steps));
        local.Routines().Run(Forever(destroyed, steps));
        local.StepFrames(1);
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
