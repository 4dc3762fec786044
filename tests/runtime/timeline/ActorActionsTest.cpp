/*
 * Executes the factory's actor actions directly from C++ and checks both the returned task and the
 * actor. The two are separate: some actions finish their task at once while the movement or
 * scaling goes on over later frames, others hold the task until the arrival. Actions name their
 * actor by id and look it up when executed, not when built. A missing actor therefore shows up
 * only in the run, either as a faulted task or as a logged error that the action passes over.
 */
#include "runtime/timeline/TimelineFactory.h"
#include "tests/runtime/actors/StageFixture.h"

namespace {

using namespace Quill::Timeline;
using Engine::LogLevel;
using Engine::Task;
using Engine::Vec3;
using Quill::Actors::SceneActor;

class ActorActionsTest : public Testing::StageFixture {
protected:
    // The stage is spawned first because the moves need its named points: "Left" is at (-3, 1, 0)
    // and "Right" at (4, 2, 0).
    ActorActionsTest() { factory.SpawnStage("Forest", loader, view)->Execute({}).Forget(); }

    Vec3 PositionOf(const std::string& id) { return stage->GetActor(id)->Transform().Position(); }
    Vec3 ScaleOf(const std::string& id) { return stage->GetActor(id)->Transform().LocalScale(); }

    TimelineFactory factory;
    Engine::CancellationSource cancel;
};

// Interpolated values are compared with a small tolerance; values assigned in one go are compared
// exactly elsewhere.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ActorActionsTest, SpawnThenAnimateInOneSequence) {
    auto sequence = factory.Sequence();
    // PlayAnimation is built before any "Knight" exists. That works because the sequence runs it
    // after the spawn and the id is resolved only then.
    sequence->Add(factory.SpawnActor(stage, "Knight", "Hero", loader))
        .Add(factory.PlayAnimation(stage, "Knight", "walk", true));
    EXPECT_TRUE(sequence->Execute({}).IsSucceeded());
    auto* knight = dynamic_cast<SceneActor*>(stage->GetActor("Knight"));
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->Owner().Name(), "Knight");
    // A spawned actor waits at this far position until a move brings it onto the stage.
    EXPECT_EQ(knight->Transform().Position(), (Vec3{999, 999, 1}));
    EXPECT_EQ(knight->Owner().GetComponent<Quill::Actors::Skeletal::SkeletalAnimator>()->CurrentAnimationName(),
              "walk");
}

// The template is looked up before anything is created, so the failure leaves no half-made object:
// the number of root objects is the same as before.
TEST_F(ActorActionsTest, SpawningAnUnloadedTemplateFailsBeforeSpawning) {
    size_t roots = world().ActiveScene().RootObjects().size();
    Task<> run = factory.SpawnActor(stage, "Knight", "Dragon", loader)->Execute({});
    EXPECT_TRUE(run.IsFaulted());
    EXPECT_THROW(run.Result(), std::out_of_range);
    EXPECT_EQ(world().ActiveScene().RootObjects().size(), roots);
}

TEST_F(ActorActionsTest, ASecondSpawnUnderATakenIdStaysUnregistered) {
    factory.SpawnActor(stage, "Knight", "Hero", loader)->Execute({}).Forget();
    Quill::Actors::IActor* first = stage->GetActor("Knight");
    factory.SpawnActor(stage, "Knight", "Hero", loader)->Execute({}).Forget();
    EXPECT_EQ(stage->GetActor("Knight"), first);
}

TEST_F(ActorActionsTest, MoveToWaitsForTheArrival) {
    AddActor("Knight");
    Task<> move = factory.MoveTo(stage, view->StageView.Get(), "Knight", "Right", 1)->Execute({});
    StepSeconds(0.5);
    EXPECT_FALSE(move.IsCompleted());
    // Halfway through the second, the actor is halfway from the origin to (4, 2, 0), which is (2,
    // 1, 0).
    ExpectNear(PositionOf("Knight"), {2, 1, 0});
    StepSeconds(0.55);
    EXPECT_TRUE(move.IsSucceeded());
    ExpectNear(PositionOf("Knight"), {4, 2, 0});
}

TEST_F(ActorActionsTest, MoveToNoWaitingTimeCompletesAtOnce) {
    // Starting at z = 5 and ending at z = 0 shows that the move takes over all three coordinates
    // of the point.
    AddActor("Knight", {0, 0, 5});
    EXPECT_TRUE(
        factory.MoveToNoWaitingTime(stage, view->StageView.Get(), "Knight", "Left", 2)->Execute({}).IsSucceeded());
    StepSeconds(2.05);
    ExpectNear(PositionOf("Knight"), {-3, 1, 0});
}

TEST_F(ActorActionsTest, MoveToAPointTheStageLacksGoesToTheOrigin) {
    AddActor("Knight", {5, 5, 5});
    factory.MoveToNoWaitingTime(stage, view->StageView.Get(), "Knight", "Nowhere", 0.5f)->Execute({}).Forget();
    StepSeconds(0.6);
    ExpectNear(PositionOf("Knight"), {0, 0, 0});
}

// An unknown actor and a null stage view each end the action without a wait and without a fault,
// so a sequence holding such a move would go on.
TEST_F(ActorActionsTest, MoveToWithoutTheActorOrTheViewCompletesAtOnce) {
    EXPECT_TRUE(factory.MoveTo(stage, view->StageView.Get(), "Ghost", "Left", 1)->Execute({}).IsSucceeded());
    EXPECT_TRUE(log.Contains("Actor id not found: Ghost", LogLevel::Error));
    AddActor("Knight");
    EXPECT_TRUE(factory.MoveTo(stage, nullptr, "Knight", "Left", 1)->Execute({}).IsSucceeded());
}

// The second move starts when the first is at (2, 1, 0). After it arrives, one more second is
// stepped: had the first move survived, the knight would not be resting at "Left".
TEST_F(ActorActionsTest, ALaterMoveStopsTheEarlierOne) {
    AddActor("Knight");
    factory.MoveToNoWaitingTime(stage, view->StageView.Get(), "Knight", "Right", 1)->Execute({}).Forget();
    StepSeconds(0.5);
    Task<> back = factory.MoveTo(stage, view->StageView.Get(), "Knight", "Left", 0.5f)->Execute({});
    StepSeconds(0.55);
    EXPECT_TRUE(back.IsSucceeded());
    StepSeconds(1);
    ExpectNear(PositionOf("Knight"), {-3, 1, 0});
}

// The token ends only the waiting. The movement itself is not tied to it and still reaches
// "Right", so cancelling does not leave an actor stranded between two points.
TEST_F(ActorActionsTest, CancellingAWaitingMoveLetsTheMovementGoOn) {
    AddActor("Knight");
    Task<> move = factory.MoveTo(stage, view->StageView.Get(), "Knight", "Right", 1)->Execute(cancel.Token());
    Step();
    cancel.Cancel();
    Step();
    EXPECT_TRUE(move.IsCanceled());
    StepSeconds(1);
    ExpectNear(PositionOf("Knight"), {4, 2, 0});
}

// The z scale of 5 becomes 1, not 2, because the factor applies to x and y alone. The task has
// already succeeded before the first frame of the scaling.
TEST_F(ActorActionsTest, DoScaleByTimeScalesXAndYAndSetsZToOne) {
    AddActor("Knight").Transform().SetLocalScale({1, 1, 5});
    EXPECT_TRUE(factory.DoScaleByTime(stage, "Knight", 2, 1)->Execute({}).IsSucceeded());
    StepSeconds(1.05);
    ExpectNear(ScaleOf("Knight"), {2, 2, 1});
}

// Flipping negates the x scale and keeps its size, so (2, 3, 1) becomes (-2, 3, 1) and then
// returns. The same action object is executed twice, so it must keep no state from its first run.
TEST_F(ActorActionsTest, DoFlipFaceTwiceRestoresTheFacing) {
    AddActor("Knight").Transform().SetLocalScale({2, 3, 1});
    auto flip = factory.DoFlipFace(stage, "Knight");
    flip->Execute({}).Forget();
    EXPECT_EQ(ScaleOf("Knight"), (Vec3{-2, 3, 1}));
    flip->Execute({}).Forget();
    EXPECT_EQ(ScaleOf("Knight"), (Vec3{2, 3, 1}));
}

TEST_F(ActorActionsTest, ImmediateActionsChangeTheActor) {
    SceneActor& knight = AddActor("Knight");
    auto& renderer = *knight.Owner().GetComponent<Engine::SkeletonRenderer>();
    factory.SetLocalScale(stage, "Knight", 1, 2, 3)->Execute({}).Forget();
    factory.SetSortingOrder(stage, "Knight", 4)->Execute({}).Forget();
    factory.SetMaskMode(stage, "Knight", 1)->Execute({}).Forget();
    factory.ChangeSkin(stage, "Knight", "wide")->Execute({}).Forget();
    EXPECT_EQ(knight.Transform().LocalScale(), (Vec3{1, 2, 3}));
    EXPECT_EQ(renderer.SortingOrder(), 4);
    EXPECT_EQ(renderer.GetMaskInteraction(), Engine::MaskInteraction::VisibleOutsideMask);
    // The "wide" skin is recognised by its bounds: half the width is 1.5.
    EXPECT_NEAR(knight.Graphic()->RenderBounds().extents.x, 1.5f, 1e-4f);
    for (int mode : {-1, 7}) {
        factory.SetMaskMode(stage, "Knight", mode)->Execute({}).Forget();
        EXPECT_EQ(renderer.GetMaskInteraction(), Engine::MaskInteraction::None) << mode;
    }
}

// The five listed actions cannot do their work without the actor and fault with
// ActorNotFoundError. PlayAnimation and DoFlipFace succeed without doing anything.
TEST_F(ActorActionsTest, AMissingActorFailsSomeActionsAndIsIgnoredByOthers) {
    std::vector<std::shared_ptr<Quill::Actions::Async::BaseAsyncAction>> failing = {
        factory.ChangeSkin(stage, "Ghost", "wide"), factory.SetSortingOrder(stage, "Ghost", 1),
        factory.SetLocalScale(stage, "Ghost", 1, 1, 1), factory.DoScaleByTime(stage, "Ghost", 2, 1),
        factory.SetMaskMode(stage, "Ghost", 0)};
    for (auto& action : failing) {
        Task<> run = action->Execute({});
        ASSERT_TRUE(run.IsFaulted());
        EXPECT_THROW(run.Result(), Actors::ActorNotFoundError);
    }
    EXPECT_TRUE(factory.PlayAnimation(stage, "Ghost", "walk", true)->Execute({}).IsSucceeded());
    EXPECT_TRUE(factory.DoFlipFace(stage, "Ghost")->Execute({}).IsSucceeded());
    // Each of the seven runs logs exactly one error, whether it faulted or not: 5 + 2.
    EXPECT_EQ(log.Count(LogLevel::Error), failing.size() + 2);
}

}  // namespace
