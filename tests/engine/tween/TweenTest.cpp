/*
 * Runs tweens and sequences on the fixture's virtual clock and checks values, callbacks, status
 * and awaiting tasks after an exact number of frames. A tween reads its start through a getter,
 * writes through a setter on later frames, and ends as Completed or Killed. Getters, setters and
 * callbacks capture fixture members or test locals by reference, so those must outlive the tween's
 * last frame. Callbacks append to a shared trace, which is how the tests check order as well as
 * occurrence.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tasks/Task.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Converts seconds to frames for Step. The expectations rest on the virtual clock moving 1/60 s
// per frame, so 30 frames are half a second.
constexpr int FramesPerSecond = 60;

class TweenTest : public Testing::EngineFixture {
protected:
    // A float tween over `value`, linear unless the settings say otherwise.
    Tween Float(float end, float duration, TweenSettings settings = {}) {
        // Linear keeps the expected values simple: halfway from 0 to 10 is 5, where the default
        // OutQuad would give 7.5. A test of the default ease therefore has to call Tweens::To
        // itself.
        if (!settings.ease) settings.ease = Ease::Linear;
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration, std::move(settings));
    }

    float value = 0;
    std::vector<std::string> trace;
};

TEST_F(TweenTest, ReachesItsEndExactlyAtItsDurationOnTheVirtualClock) {
    Tween tween = Float(10, 1, {.onComplete = [&] { trace.push_back("complete"); }});
    Step(FramesPerSecond / 2);
    EXPECT_NEAR(value, 5, 1e-4f);
    // 30 + 29 = 59 frames, one short of the full second, so the value is about 9.83 and the tween
    // must still be active.
    Step(FramesPerSecond / 2 - 1);
    EXPECT_LT(value, 10);
    EXPECT_TRUE(tween.IsActive());
    Step();
    EXPECT_EQ(value, 10);
    EXPECT_EQ(tween.Status(), TweenStatus::Completed);
    EXPECT_EQ(trace, std::vector<std::string>{"complete"});
    // The manager has let go of the tween by now, yet the handle above still reports how it ended.
    EXPECT_EQ(host.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameFirstMovesOnTheNextOne) {
    Tween tween;
    // Starts the tween in the middle of frame 3, before that frame's update. If the same frame
    // also advanced it, the value would already be off zero after Step(3) and the tween would end
    // one frame early.
    host.AddPhaseHandler(FramePhase::BeforeUpdate, [&] {
        if (Time::FrameCount() == 3) tween = Float(1, 0.5f);
    });
    Step(3);
    EXPECT_EQ(value, 0);
    Step(FramesPerSecond / 2 - 1);
    EXPECT_TRUE(tween.IsActive());
    Step();
    EXPECT_EQ(tween.Status(), TweenStatus::Completed);
}

TEST_F(TweenTest, UpdateCallbacksFollowTheValueAndTheLastOneComesBeforeCompletion) {
    // Three frames long, from 0 to 3, so the value grows by 1 a frame. Adding 0.5 before the cast
    // rounds, so a value such as 1.9999 is still recorded as 2.
    Float(3, 3.0f / FramesPerSecond,
          {.onUpdate = [&] { trace.push_back("update " + std::to_string(int(value + 0.5f))); },
           .onComplete = [&] { trace.push_back("complete"); }});
    // Two frames more than the tween needs, to show that no callback comes after completion.
    Step(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"update 1", "update 2", "update 3", "complete"}));
}

TEST_F(TweenTest, UsesTheDefaultEaseUnlessTheTweenChoosesOne) {
    EXPECT_EQ(host.Tweens().DefaultEase(), Ease::OutQuad);
    struct Case {
        std::optional<Ease> defaultEase, tweenEase;
        float halfway;
    };
    // The default ease stays set from one case to the next. At half time OutQuad gives 0.75,
    // InQuad 0.25 and Linear 0.5, so the last case shows the tween's own choice winning over the
    // InQuad default.
    for (Case c : {Case{{}, {}, 0.75f}, Case{Ease::InQuad, {}, 0.25f}, Case{Ease::InQuad, Ease::Linear, 0.5f}}) {
        if (c.defaultEase) host.Tweens().SetDefaultEase(*c.defaultEase);
        float x = 0;
        Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1, 1, {.ease = c.tweenEase});
        Step(FramesPerSecond / 2);
        EXPECT_NEAR(x, c.halfway, 1e-4f);
        Step(FramesPerSecond / 2);  // ended before x goes out of scope
    }
}

TEST_F(TweenTest, ADelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    Float(10, 1, {.delay = 0.5f});
    // A quarter second, only half of the delay, so the setter must not have changed anything yet.
    Step(FramesPerSecond / 4);
    EXPECT_EQ(value, 0);
    value = 4;  // moved by someone else while the tween waits
    // 15 frames use up the delay and 30 cover half the duration: 4 + (10 - 4) * 0.5 = 7. A start
    // value read at creation would give 5 instead.
    Step(FramesPerSecond / 4 + FramesPerSecond / 2);
    EXPECT_NEAR(value, 7, 1e-4f);
    Step(FramesPerSecond / 2);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenTest, KillStopsWithoutCompletingOrCompletesWhenAsked) {
    struct Case {
        const char* name;
        bool byId;
        bool complete;
    };
    for (Case c : {Case{"by target", false, false}, Case{"by id", true, false}, Case{"by target, completing", false, true},
                   Case{"by id, completing", true, true}}) {
        SCOPED_TRACE(c.name);
        GameObject& owner = world().CreateObject("owner");
        GameObject& other = world().CreateObject("other");
        value = 0;
        trace.clear();
        float otherValue = 0;
        Tween tween = Float(10, 1, {.id = "move", .target = &owner, .onComplete = [&] { trace.push_back("complete"); }});
        // Differs from the first tween in both id and target, so neither way of killing may reach
        // it.
        Tween bystander = Tweens::To(other, [&] { return otherValue; }, [&](float v) { otherValue = v; }, 10, 1,
                                     {.id = "other"});
        Task<bool> wait = tween.WaitForCompletion();
        Step(FramesPerSecond / 2);
        // Without completion the value must stay exactly where the last frame left it, not go back
        // to the start or jump to the end.
        float reached = value;

        int killed = c.byId ? Tweens::Kill("move", c.complete) : Tweens::Kill(owner, c.complete);
        EXPECT_EQ(killed, 1);
        EXPECT_EQ(value, c.complete ? 10 : reached);
        EXPECT_EQ(trace, c.complete ? std::vector<std::string>{"complete"} : std::vector<std::string>{});
        EXPECT_EQ(tween.Status(), c.complete ? TweenStatus::Completed : TweenStatus::Killed);
        // No frame has run since Kill, so the waiting task must have been finished by Kill itself.
        // Its result tells completion (true) from a plain kill (false).
        ASSERT_TRUE(wait.IsCompleted());
        EXPECT_EQ(wait.Result(), c.complete);

        // Also gives the bystander the 30 frames it still needs to reach its end.
        Step(FramesPerSecond);
        EXPECT_EQ(value, c.complete ? 10 : reached);  // nothing moves it any more
        EXPECT_EQ(otherValue, 10);
        EXPECT_EQ(bystander.Status(), TweenStatus::Completed);
        world().DestroyImmediate(owner);
        world().DestroyImmediate(other);
    }
}

// A kill that matches nothing returns 0 and leaves running tweens alone. A tween without a target
// does not count as belonging to whichever object is passed.
TEST_F(TweenTest, KillingWithoutAMatchStopsNothing) {
    GameObject& owner = world().CreateObject("owner");
    Tween tween = Float(1, 1);  // no id, no target
    EXPECT_EQ(Tweens::Kill(""), 0);
    EXPECT_EQ(Tweens::Kill("missing"), 0);
    EXPECT_EQ(Tweens::Kill(owner), 0);
    EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, ASequenceRunsIntervalsCallbacksAndTweensInTimeOrder) {
    float x = 0, y = 0;
    auto tweenX = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1, 0.5f,
                             {.ease = Ease::Linear, .onComplete = [&] { trace.push_back("x done"); }});
    auto tweenY = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1, 0.25f, {.ease = Ease::Linear});
    Sequence sequence = Tweens::CreateSequence({.onComplete = [&] { trace.push_back("sequence done"); }});
    // Append places a part at the current end, Join starts it together with the part appended
    // before, and InsertCallback takes a time from the start of the sequence. This gives: callback
    // at 0.25 s, interval until 1 s, callback at 1 s, tweenX from 1 to 1.5 s and tweenY from 1 to
    // 1.25 s.
    sequence.AppendInterval(1)
        .AppendCallback([&] { trace.push_back("after 1 s"); })
        .Append(tweenX)
        .Join(tweenY)
        .InsertCallback(0.25f, [&] { trace.push_back("at 0.25 s"); });
    EXPECT_EQ(host.Tweens().ActiveCount(), 1u);  // the parts belong to the sequence

    Step(FramesPerSecond / 4);
    EXPECT_EQ(trace, std::vector<std::string>{"at 0.25 s"});
    // 15 + 44 = 59 frames: one frame before the interval ends, so the callback at 1 s must still
    // be waiting.
    Step(FramesPerSecond * 3 / 4 - 1);
    EXPECT_EQ(trace.size(), 1u);
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"at 0.25 s", "after 1 s"}));
    // 1.25 s in: tweenX is half done, and the shorter tweenY, started at the same moment, has just
    // ended.
    Step(FramesPerSecond / 4);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_EQ(y, 1);
    Step(FramesPerSecond / 4);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"at 0.25 s", "after 1 s", "x done", "sequence done"}));
    EXPECT_EQ(sequence.Status(), TweenStatus::Completed);
    EXPECT_EQ(tweenX.Status(), TweenStatus::Completed);
}

TEST_F(TweenTest, KillingASequenceStopsItsPartsOrCompletesEverythingLeftInOrder) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "stopping");
        trace.clear();
        auto part = Float(1, 1, {.onComplete = [&] { trace.push_back("part done"); }});
        Sequence sequence = Tweens::CreateSequence({.id = "intro", .onComplete = [&] { trace.push_back("done"); }});
        // One second of tween, a callback, then five seconds of nothing. The kill comes at 0.5 s,
        // so completing has to skip the long interval and still run what is left in timeline
        // order.
        sequence.Append(part).AppendCallback([&] { trace.push_back("callback"); }).AppendInterval(5);
        Step(FramesPerSecond / 2);
        // The count is 1 for the sequence; the part inside it is not counted separately.
        EXPECT_EQ(Tweens::Kill("intro", complete), 1);
        EXPECT_EQ(part.Status(), complete ? TweenStatus::Completed : TweenStatus::Killed);
        // The trace is compared only after another second, so a callback that fired late would
        // show up too.
        Step(FramesPerSecond);
        const std::vector<std::string> completed{"part done", "callback", "done"};
        EXPECT_EQ(trace, complete ? completed : std::vector<std::string>{});
    }
}

TEST_F(TweenTest, OnlyTweensThatHaveNotStartedJoinSequencesBeforeTheyStart) {
    Tween running = Float(1, 1);
    // One frame is enough to make the tween count as started, after which no sequence may take it.
    Step();
    Sequence sequence = Tweens::CreateSequence();
    EXPECT_THROW(sequence.Append(running), std::logic_error);
    EXPECT_THROW(sequence.Append(sequence), std::logic_error);
    // A default-constructed handle refers to no tween, so there is nothing to append.
    EXPECT_THROW(sequence.Append(Tween()), std::logic_error);
    Tween part = Float(1, 1);
    sequence.Append(part);
    Sequence other = Tweens::CreateSequence();
    EXPECT_THROW(other.Append(part), std::logic_error);  // already in a sequence
    // Starts the sequence. From here its timeline is fixed and even a plain interval is refused.
    Step();
    EXPECT_THROW(sequence.AppendInterval(1), std::logic_error);
}

TEST_F(TweenTest, ATweenWhoseTargetWasDestroyedIsDroppedUnseen) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent.GetTransform());
    Tween tween = Tweens::Position(child.GetTransform(), {5, 0, 0}, 1,
                                   {.onUpdate = [&] { trace.push_back("update"); },
                                    .onComplete = [&] { trace.push_back("complete"); }});
    Task<bool> wait = tween.WaitForCompletion();
    Step();
    // Drops the updates from before the destruction, so that anything found below came after it.
    trace.clear();
    world().DestroyImmediate(parent);  // the child and its transform are freed
    // Long enough for the tween to have ended normally. It must be killed instead, without calling
    // back, since its transform no longer exists.
    Step(FramesPerSecond);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(tween.Status(), TweenStatus::Killed);
    EXPECT_EQ(host.Tweens().ActiveCount(), 0u);
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.Result());
}

TEST_F(TweenTest, ASequenceGoesOnPastAPartWhoseTargetWasDestroyed) {
    GameObject& actor = world().CreateObject("actor");
    Sequence sequence = Tweens::CreateSequence();
    sequence.Append(Tweens::LocalScale(actor.GetTransform(), {2, 2, 1}, 0.5f))
        .AppendCallback([&] { trace.push_back("after the scale"); });
    Step();
    // Unlike DestroyImmediate this is deferred, so the scale tween loses its target early in its
    // half second and the callback behind it must still be reached.
    world().Destroy(actor);  // at the end of this frame
    Step(FramesPerSecond);
    EXPECT_EQ(trace, std::vector<std::string>{"after the scale"});
    EXPECT_EQ(sequence.Status(), TweenStatus::Completed);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float unscaled = 0;
    Float(1, 1);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1,
               {.ease = Ease::Linear, .unscaledTime = true});
    // At scale 0 the 30 frames add nothing to scaled time but 0.5 s to unscaled time. At scale 2
    // the next 15 frames add 0.5 s and 0.25 s, hence 0.5 and 0.75 at the end.
    Time::SetTimeScale(0);
    Step(FramesPerSecond / 2);
    EXPECT_EQ(value, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::SetTimeScale(2);
    Step(FramesPerSecond / 4);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-4f);
}

TEST_F(TweenTest, ATweenStartedFromACompletionCallbackRunsItsFullDuration) {
    Tween second;
    Float(1, 0.5f, {.onComplete = [&] {
                        // Runs inside the frame that ends the first tween. If that frame also
                        // counted for the new tween, the value 15 frames later would be 1 - 16/30,
                        // about 0.47, rather than 0.5.
                        second = Float(0, 0.5f, {.onComplete = [&] { trace.push_back("second done"); }});
                    }});
    Step(FramesPerSecond / 2);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(second.IsActive());
    Step(FramesPerSecond / 4);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Step(FramesPerSecond / 4);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(trace, std::vector<std::string>{"second done"});
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndOthers) {
    float other = 0;
    Tween victim = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1, {.id = "victim"});
    // Declared before it is assigned because the update callback captures it by reference and
    // needs the finished handle when it runs.
    Tween self;
    self = Float(1, 1, {.onUpdate = [&] {
                           Tweens::Kill("victim");
                           self.Kill();
                           trace.push_back("update");
                       },
                       .onComplete = [&] { trace.push_back("complete"); }});
    // Three frames but one update: after killing itself the tween is neither updated again nor
    // completed.
    Step(3);
    EXPECT_EQ(trace, std::vector<std::string>{"update"});
    EXPECT_EQ(self.Status(), TweenStatus::Killed);
    EXPECT_EQ(victim.Status(), TweenStatus::Killed);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndDropsOnlyItsTween) {
    float other = 0;
    Tween failing = Float(1, 1, {.id = "fragile", .onUpdate = [] { throw std::runtime_error("boom"); }});
    Tween healthy = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1);
    Step();
    EXPECT_TRUE(log.Contains("Tween \"fragile\" callback failed: boom", LogLevel::Error));
    EXPECT_EQ(failing.Status(), TweenStatus::Killed);
    EXPECT_TRUE(healthy.IsActive());
    // Runs the healthy tween to its end. The single logged error shows that the failing callback
    // was not called again.
    Step(FramesPerSecond);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The handle is taken by value and so lives in the coroutine, but the trace is a reference and
// must outlive the task.
Task<> AwaitTween(Tween tween, std::vector<std::string>& trace) {
    bool completed = co_await tween.WaitForCompletion();
    trace.push_back(completed ? "task: completed" : "task: killed");
}

TEST_F(TweenTest, ATaskAwaitingATweenResumesRightAfterTheCompletionCallback) {
    Tween tween = Float(1, 0.5f, {.onComplete = [&] { trace.push_back("complete"); }});
    Task<> task = AwaitTween(tween, trace);
    Step(FramesPerSecond / 2);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(trace, (std::vector<std::string>{"complete", "task: completed"}));

    // Awaiting an ended tween finishes without another Step, and the handle still knows that it
    // completed.
    Task<> late = AwaitTween(tween, trace);  // the tween has ended: no waiting
    EXPECT_TRUE(late.IsSucceeded());
    EXPECT_EQ(trace.back(), "task: completed");
}

TEST_F(TweenTest, TransformStartersTweenWorldAndLocalValues) {
    GameObject& parent = world().CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    GameObject& child = world().CreateObject("child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    Tweens::Position(t, {12, 4, 0}, 0.5f);
    // OutBack overshoots its end on the way, so this also checks that the scale settles exactly on
    // the target.
    Tweens::LocalScale(t, {2, 3, 1}, 0.5f, {.ease = Ease::OutBack});
    Step(FramesPerSecond / 2);
    EXPECT_EQ(t.Position(), (Vec3{12, 4, 0}));
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 3, 1}));
    // With the parent at x 10, the world position (12, 4, 0) is (2, 4, 0) locally. Halfway to zero
    // that leaves (1, 2, 0).
    Tweens::LocalPosition(t, {0, 0, 0}, 0.5f, {.ease = Ease::Linear});
    Step(FramesPerSecond / 4);
    EXPECT_NEAR(t.LocalPosition().x, 1, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().y, 2, 1e-4f);
    // The starter was given a transform, yet the tween is found by the object that owns it. The
    // two earlier tweens have ended and no longer count.
    EXPECT_EQ(Tweens::Kill(child), 1);
}

TEST_F(TweenTest, ColoursAndPlainValuesTween) {
    Color color = Color::Clear();
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::White(), 1, {.ease = Ease::Linear});
    std::vector<float> seen;
    // Two frames long, so the setter is called with 0.5 and then 0. The start value 1 is never
    // passed to it.
    Tweens::Value(1, 0, 2.0f / FramesPerSecond, [&](float v) { seen.push_back(v); }, {.ease = Ease::Linear});
    Step(FramesPerSecond / 2);
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
    EXPECT_EQ(seen[1], 0);
}

}  // namespace
