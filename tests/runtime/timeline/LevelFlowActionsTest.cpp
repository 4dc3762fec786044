/*
 * Exercises the actions that a TimelineFactory builds: waits, level broadcasts, a click gate,
 * sounds, stage spawning and fades. A test executes an action to get a Task, moves the fixture's
 * clock with Step or StepSeconds, then checks the task's state and the effects seen by the
 * recorder, the log, the view or the event listeners. Effects asserted before any step must have
 * happened inside Execute, while waits and cancellation are checked after stepping. Broadcasts
 * travel through the static Messenger, so listeners have to be registered before an action runs.
 */
#include "engine/time/Time.h"
#include "engine/tasks/TaskScope.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "data/extensions/EventKey.h"
#include "runtime/timeline/IFadeOverlay.h"
#include "runtime/timeline/TimelineFactory.h"
#include "runtime/timeline/TimelineTrace.h"
#include "tests/runtime/actors/StageFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace Quill::Timeline;
using Engine::CancellationSource;
using Engine::Task;
using Kestra::EventSystem::Callback;
using Kestra::EventSystem::Messenger;
namespace EventKey = Kestra::EventSystem::EventKey;

// What the gameplay scene would hear of the level's events.
struct LevelEvents {
    // One list for all events, so that comparing it checks their relative order as well as their
    // content.
    std::vector<std::string> heard;
    void OnCompleted() { heard.push_back("lvcom"); }
    void OnFailed() { heard.push_back("levelfail"); }
    void OnStopPlaying() { heard.push_back("stopplaying"); }
    void OnPoint(int32_t point) { heard.push_back("point " + std::to_string(point)); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "progress 0.500000".
    void OnProgress(float progress) { heard.push_back("progress " + std::to_string(progress)); }

    // StartPlaying is left out on purpose: the click test relies on that name having no listener
    // besides the action's own.
    void ListenToAll() {
        Messenger::AddListener(EventKey::LevelComplete, Callback<>(*this, &LevelEvents::OnCompleted));
        Messenger::AddListener(EventKey::LevelFail, Callback<>(*this, &LevelEvents::OnFailed));
        Messenger::AddListener(EventKey::StopPlaying, Callback<>(*this, &LevelEvents::OnStopPlaying));
        Messenger::AddListener(EventKey::LevelCurrentPointChange, Callback<int32_t>(*this, &LevelEvents::OnPoint));
        Messenger::AddListener(EventKey::LevelProgressChange, Callback<float>(*this, &LevelEvents::OnProgress));
    }
};

// Like the game's overlay, a fade stops the one before it.
class FakeFadeOverlay final : public Engine::ComponentOf<FakeFadeOverlay>, public IFadeOverlay {
public:
    Engine::Tween DoFadeIn(float duration) override { return Fade("in ", duration); }
    Engine::Tween DoFadeOut(float duration) override { return Fade("out ", duration); }
    std::vector<std::string> calls;

private:
    // The new tween carries this overlay as its target, which is how the next call finds and kills
    // it. Kill has to run before Value, or it would stop the tween just made. The setter is empty
    // because only the tween's length and its end matter here.
    Engine::Tween Fade(const std::string& call, float duration) {
        calls.push_back(call + std::to_string(duration));
        Engine::Tweens::Kill(*this);
        return Engine::Tweens::Value(0, 1, duration, [](float) {}, {.target = this});
    }
};

class LevelFlowActionsTest : public Testing::StageFixture {
protected:
    LevelFlowActionsTest() { events.ListenToAll(); }

    TimelineFactory factory;
    LevelEvents events;
    CancellationSource cancel;
};

TEST(WaitMilliseconds, SecondsRoundToWholeMillisecondsHalvesToEven) {
    // Halves go to the even neighbour: 0.0005 s is 0.5 ms and gives 0, 0.0015 s is 1.5 ms and
    // gives 2, 0.0025 s is 2.5 ms and also gives 2. Negative input keeps its sign, NaN becomes 0,
    // and a value too large for an int is clamped to the maximum.
    const std::pair<float, int> cases[] = {
        {0.0004f, 0}, {0.0005f, 0}, {0.0015f, 2},       {0.0025f, 2},
        {1.5f, 1500}, {-1, -1000},  {std::nanf(""), 0}, {1e12f, std::numeric_limits<int>::max()}};
    for (auto [seconds, milliseconds] : cases) EXPECT_EQ(ToMilliseconds(seconds), milliseconds) << seconds;
}

// The scale changes after the wait has started, so the wait must follow it while running. The 5
// frozen seconds count for nothing; 1.45 scaled seconds fall short of 1.5, and 0.1 more brings the
// total to 1.55.
TEST_F(LevelFlowActionsTest, WaitSecondsWaitsScaledTimeAndNeverEndsWhileFrozen) {
    Task<> wait = factory.WaitSeconds(1.5f)->Execute({});
    Engine::Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_FALSE(wait.IsCompleted());
    Engine::Time::SetTimeScale(1);
    StepSeconds(1.45);
    EXPECT_FALSE(wait.IsCompleted());
    StepSeconds(0.1);
    EXPECT_TRUE(wait.IsSucceeded());
}

// 0.0004 s rounds to 0 ms, so a single step is enough to finish it.
TEST_F(LevelFlowActionsTest, ATinyWaitIsAZeroMillisecondDelay) {
    Task<> wait = factory.WaitSeconds(0.0004f)->Execute({});
    Step();
    EXPECT_TRUE(wait.IsSucceeded());
}

TEST_F(LevelFlowActionsTest, WaitSecondsEndsWithTheCancellationError) {
    Task<> wait = factory.WaitSeconds(10)->Execute(cancel.Token());
    Step();
    cancel.Cancel();
    Step();
    EXPECT_TRUE(wait.IsCanceled());
}

// A progress of 0 plays no sound but is still broadcast, which is why two events are heard against
// one play.
TEST_F(LevelFlowActionsTest, ProgressPlaysSuccessOnlyWhenPositiveAndAlwaysBroadcasts) {
    Task<> none = factory.DoChangeLevelProgress(0)->Execute({});
    EXPECT_TRUE(none.IsSucceeded());
    EXPECT_TRUE(recorder.Plays().empty());
    factory.DoChangeLevelProgress(0.5f)->Execute({}).Forget();
    ASSERT_EQ(recorder.Plays().size(), 1u);
    EXPECT_EQ(recorder.Plays()[0].group, "Success");
    EXPECT_EQ(recorder.Plays()[0].volume, 1.0f);
    EXPECT_EQ(events.heard, (std::vector<std::string>{"progress 0.000000", "progress 0.500000"}));
}

TEST_F(LevelFlowActionsTest, CheckpointsBroadcastAnInteger) {
    factory.DoChangeLevelCurrentPoint(3)->Execute({}).Forget();
    EXPECT_EQ(events.heard, (std::vector<std::string>{"point 3"}));
}

// LevelCompleted broadcasts inside Execute, so "lvcom" is heard before the clock moves, and
// "waited" follows only after the 1 s step of the sequence has passed.
TEST_F(LevelFlowActionsTest, TheLevelsEndIsHandledBeforeTheNextStepStarts) {
    auto sequence = factory.Sequence();
    auto wait = factory.WaitSeconds(1);
    wait->WhenComplete([this] { events.heard.push_back("waited"); });
    sequence->Add(factory.LevelCompleted()).Add(wait);
    Task<> run = sequence->Execute({});
    EXPECT_EQ(events.heard, (std::vector<std::string>{"lvcom"}));
    EXPECT_TRUE(log.Contains("<color=yellow>LevelComplete</color>"));
    StepSeconds(1.1);
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_EQ(events.heard, (std::vector<std::string>{"lvcom", "waited"}));
}

TEST_F(LevelFlowActionsTest, FailAndStopBroadcastWithTheirLogLines) {
    factory.LevelFail()->Execute({}).Forget();
    factory.StopPlaying()->Execute({}).Forget();
    EXPECT_EQ(events.heard, (std::vector<std::string>{"levelfail", "stopplaying"}));
    EXPECT_TRUE(log.Contains("<color=yellow>LevelFail</color>"));
    EXPECT_TRUE(log.Contains("<color=yellow>StopPlaying</color>"));
}

// At 0.95 s neither child is done, and at 1.05 s the 1 s child completes the whole. The 3 s child
// is not cancelled by that: its callback still fires by 3.15 s.
TEST_F(LevelFlowActionsTest, WaitAnyCompletesWithTheFirstChildAndLetsTheOthersRun) {
    auto any = factory.WaitAny();
    auto slow = factory.WaitSeconds(3);
    bool slowDone = false;
    slow->WhenComplete([&] { slowDone = true; });
    any->Add(factory.WaitSeconds(1)).Add(slow);
    Task<> run = any->Execute({});
    StepSeconds(0.95);
    EXPECT_FALSE(run.IsCompleted());
    StepSeconds(0.1);
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_FALSE(slowDone);
    StepSeconds(2.1);
    EXPECT_TRUE(slowDone);
}

// Completion is remembered by the action, not by the run. One step is far shorter than either
// child's wait, so the second run can only succeed because of the first. Even then it ends on the
// next step, not inside Execute.
TEST_F(LevelFlowActionsTest, WaitAnyStaysCompletedForLaterRuns) {
    auto any = factory.WaitAny();
    any->Add(factory.WaitSeconds(0.5f));
    Task<> first = any->Execute({});
    StepSeconds(0.6);
    ASSERT_TRUE(first.IsSucceeded());
    auto neverEnding = factory.WaitSeconds(100);
    any->Add(neverEnding);
    Task<> second = any->Execute({});
    EXPECT_FALSE(second.IsCompleted());
    Step();
    EXPECT_TRUE(second.IsSucceeded());
}

// The failed spawn neither counts as a completed child nor faults the run, so with no other child
// only the token can end it.
TEST_F(LevelFlowActionsTest, AFailingChildNeverCompletesWaitAnyButCancellationEndsIt) {
    auto any = factory.WaitAny();
    any->Add(factory.SpawnStage("Missing", loader, view));
    Task<> run = any->Execute(cancel.Token());
    Step(5);
    EXPECT_FALSE(run.IsCompleted());
    cancel.Cancel();
    Step();
    EXPECT_TRUE(run.IsCanceled());
}

TEST_F(LevelFlowActionsTest, ClickToPlayWaitsForAStartPlayingMadeAfterItStarted) {
    auto click = factory.ClickToPlay();
    // Nothing is listening yet, so this broadcast must not count for the run started below.
    Messenger::Broadcast(EventKey::StartPlaying);
    Task<> run = click->Execute({});
    Step(3);
    EXPECT_FALSE(run.IsCompleted());
    // The action's listener takes no argument, so a broadcast carrying an int throws and leaves
    // the run waiting.
    EXPECT_THROW(Messenger::Broadcast<int32_t>(EventKey::StartPlaying, 1), Kestra::EventSystem::BroadcastException);
    Step();
    EXPECT_FALSE(run.IsCompleted());
    // The matching broadcast is only noted; the run ends at the following step.
    Messenger::Broadcast(EventKey::StartPlaying);
    EXPECT_FALSE(run.IsCompleted());
    Step();
    EXPECT_TRUE(run.IsSucceeded());
    // Its listener is gone: the name has no listeners left.
    log.Clear();
    // Used as a probe: this callback was never added for StartPlaying, and the log line appears
    // because the name itself is unknown by now.
    Messenger::RemoveListener(EventKey::StartPlaying, Callback<>(events, &LevelEvents::OnCompleted));
    EXPECT_TRUE(log.Contains("doesn't know about this event type"));
}

// Unlike WaitAny, the click heard by the first run must not carry over to the second.
TEST_F(LevelFlowActionsTest, ClickToPlayResetsOnEveryRunAndEndsOnCancellation) {
    auto click = factory.ClickToPlay();
    Task<> first = click->Execute({});
    Messenger::Broadcast(EventKey::StartPlaying);
    Step();
    ASSERT_TRUE(first.IsSucceeded());
    Task<> second = click->Execute(cancel.Token());
    Step(2);
    EXPECT_FALSE(second.IsCompleted());
    cancel.Cancel();
    Step();
    EXPECT_TRUE(second.IsCanceled());
}

// The task succeeds at once and the stop comes later by itself: none at 1.9 s, one at 2.1 s, for
// the same voice that was started.
TEST_F(LevelFlowActionsTest, PlaySoundWithADurationStopsTheVoiceLater) {
    Task<> run = factory.PlaySound("Rain", 2)->Execute({});
    EXPECT_TRUE(run.IsSucceeded());
    ASSERT_EQ(recorder.Plays().size(), 1u);
    StepSeconds(1.9);
    EXPECT_TRUE(recorder.Stops().empty());
    StepSeconds(0.2);
    ASSERT_EQ(recorder.Stops().size(), 1u);
    EXPECT_EQ(recorder.Stops()[0].voice, recorder.Plays()[0].voice);
}

TEST_F(LevelFlowActionsTest, PlaySoundWithADurationStopsWhenItsRunEndsFirst) {
    {
        // The sound is started while this scope is entered, so its pending stop belongs to the
        // scope. Leaving the block destroys the guard first and then the scope, which brings the
        // stop forward from 60 s to about 1 s.
        Engine::TaskScope run;
        Engine::TaskScope::Enter in(run);
        factory.PlaySound("Rain", 60)->Execute({}).Forget();
        StepSeconds(1);
        EXPECT_TRUE(recorder.Stops().empty());
    }
    Step();
    ASSERT_EQ(recorder.Stops().size(), 1u);
    EXPECT_EQ(recorder.Stops()[0].voice, recorder.Plays()[0].voice);
}

TEST_F(LevelFlowActionsTest, PlaySoundWithoutADurationIsForgotten) {
    factory.PlaySound("Rain")->Execute({}).Forget();
    StepSeconds(3);
    EXPECT_EQ(recorder.Plays().size(), 1u);
    EXPECT_TRUE(recorder.Stops().empty());
}

TEST_F(LevelFlowActionsTest, SpawnStageStoresTheNewestView) {
    factory.SpawnStage("Forest", loader, view)->Execute({}).Forget();
    Quill::Actors::IStageView* first = view->StageView.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().GetTransform().Position(), Engine::Vec3{});
    factory.SpawnStage("Forest", loader, view)->Execute({}).Forget();
    EXPECT_NE(view->StageView.Get(), first);
    EXPECT_TRUE(first->Owner().ActiveInHierarchy());  // the first is neither disposed nor despawned
}

// The error is held in the task instead of escaping Execute, and Result rethrows it. The view is
// written only on success, so the earlier stage stays in place.
TEST_F(LevelFlowActionsTest, SpawnStageOfAnUnloadedIdFailsAndKeepsTheView) {
    factory.SpawnStage("Forest", loader, view)->Execute({}).Forget();
    Quill::Actors::IStageView* first = view->StageView.Get();
    Task<> run = factory.SpawnStage("Desert", loader, view)->Execute({});
    EXPECT_TRUE(run.IsFaulted());
    EXPECT_THROW(run.Result(), std::out_of_range);
    EXPECT_EQ(view->StageView.Get(), first);
}

// Without an overlay a fade simply succeeds. The overlay is created afterwards and never handed to
// the factory, so the later fades have to find it themselves.
TEST_F(LevelFlowActionsTest, FadesReachTheOverlayWhenThereIsOne) {
    EXPECT_TRUE(factory.DoFadeIn(1)->Execute({}).IsSucceeded());
    auto& overlay = world().CreateObject("Fade").AddComponent<FakeFadeOverlay>();
    factory.DoFadeIn(0.5f)->Execute({}).Forget();
    factory.DoFadeOut(2)->Execute({}).Forget();
    EXPECT_EQ(overlay.calls, (std::vector<std::string>{"in 0.500000", "out 2.000000"}));
}

// Fades do not wait; the trace tells when one got there, and not for one that a later fade stopped.
TEST_F(LevelFlowActionsTest, AFadeEndIsTracedWhenTheOverlayGetsThere) {
    world().CreateObject("Fade").AddComponent<FakeFadeOverlay>();
    std::vector<std::string> traced;
    // The handler fills traced by reference, so traced is declared first and outlives the scope.
    Quill::Timeline::TimelineTrace::Scope watching(
        [&](std::string_view event, std::span<const Quill::Timeline::TraceField> fields) {
            traced.push_back(std::string(event) + " " + std::string(std::get<std::string_view>(fields[0].value)));
        },
        {});
    factory.DoFadeIn(0.5f)->Execute({}).Forget();
    factory.DoFadeOut(1)->Execute({}).Forget();
    // 59 steps end just short of the 1 s fade-out but well past the 0.5 s of the fade-in, whose
    // missing "fadeEnd" shows that it was stopped. Two more steps pass the full second.
    Step(59);
    EXPECT_EQ(traced, (std::vector<std::string>{"fade covered", "fade clear"}));
    Step(2);
    EXPECT_EQ(traced, (std::vector<std::string>{"fade covered", "fade clear", "fadeEnd clear"}));
}

TEST_F(LevelFlowActionsTest, SetActiveMapObjectTogglesThroughTheStageView) {
    // The stage has to be spawned first, because the view pointer is read when the next action is
    // created, not when it executes.
    factory.SpawnStage("Forest", loader, view)->Execute({}).Forget();
    Engine::Transform& root = view->StageView->Owner().GetTransform();
    factory.SetActiveMapObject(view->StageView.Get(), "Door", -1)->Execute({}).Forget();
    EXPECT_FALSE(root.Find("Scenery/MapObjects/Door")->Owner().ActiveSelf());
}

TEST_F(LevelFlowActionsTest, ActionsGivenNoStageViewFailWithAClearError) {
    Task<> run = factory.SetActiveMapObject(view->StageView.Get(), "Door", -1)->Execute({});
    // Checked before the try block, which on its own would pass if Result did not throw.
    ASSERT_TRUE(run.IsFaulted());
    try {
        run.Result();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "SetActiveMapObject: the stage view does not exist");
    }
}

}  // namespace
